#pragma once

#include <QString>
#include <cstdint>

// Values shared across the program: the names of its four files, the platform code, the text for
// the next speech thread and the window-placement values handed from the local store to a window.
namespace mCodeBaseGlv {

QString GETpScreenSettingsFileName();
void SETpScreenSettingsFileName(const QString& value);
QString GETpGeneralSettingsFileName();
void SETpGeneralSettingsFileName(const QString& value);
QString GETpLocalCacheFileName();
void SETpLocalCacheFileName(const QString& value);
QString GETpKeywordsFileName();
void SETpKeywordsFileName(const QString& value);
QString GETpPlatform();
void SETpPlatform(const QString& value);
QString GETpSpeechText();
void SETpSpeechText(const QString& value);

int32_t GETpWinHeight();
void SETpWinHeight(int32_t value);
int32_t GETpWinWidth();
void SETpWinWidth(int32_t value);
int32_t GETpWinLeft();
void SETpWinLeft(int32_t value);
int32_t GETpWinTop();
void SETpWinTop(int32_t value);
int32_t GETpWinTransp();
void SETpWinTransp(int32_t value);

// Back to the values at program start; tests use it between cases.
void sResetAll();

} // namespace mCodeBaseGlv
