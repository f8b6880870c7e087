/*
 * Keeps the program-wide values in file-scope variables behind plain getters and setters. Only the
 * speech text is guarded by a mutex; the other values have no lock. sResetAll returns every value
 * to an empty text or zero.
 */
#include "core/mCodeBaseGlv.h"

#include <QMutex>

namespace mCodeBaseGlv {
namespace {
QString pScreenSettingsFileName;
QString pGeneralSettingsFileName;
QString pLocalCacheFileName;
QString pKeywordsFileName;
QString pPlatform;
QString pSpeechText;
QMutex speechTextLock; // the speech thread reads it while the main thread may set the next one
int32_t pWinHeight = 0;
int32_t pWinWidth = 0;
int32_t pWinLeft = 0;
int32_t pWinTop = 0;
int32_t pWinTransp = 0;
} // namespace

QString GETpScreenSettingsFileName() {
    return pScreenSettingsFileName;
}
void SETpScreenSettingsFileName(const QString& value) {
    pScreenSettingsFileName = value;
}
QString GETpGeneralSettingsFileName() {
    return pGeneralSettingsFileName;
}
void SETpGeneralSettingsFileName(const QString& value) {
    pGeneralSettingsFileName = value;
}
QString GETpLocalCacheFileName() {
    return pLocalCacheFileName;
}
void SETpLocalCacheFileName(const QString& value) {
    pLocalCacheFileName = value;
}
QString GETpKeywordsFileName() {
    return pKeywordsFileName;
}
void SETpKeywordsFileName(const QString& value) {
    pKeywordsFileName = value;
}
QString GETpPlatform() {
    return pPlatform;
}
void SETpPlatform(const QString& value) {
    pPlatform = value;
}

QString GETpSpeechText() {
    // The copy is made while the lock is held, so a reader never sees the text while a setter
    // replaces it.
    QMutexLocker lock(&speechTextLock);
    return pSpeechText;
}

void SETpSpeechText(const QString& value) {
    QMutexLocker lock(&speechTextLock);
    pSpeechText = value;
}

int32_t GETpWinHeight() {
    return pWinHeight;
}
void SETpWinHeight(int32_t value) {
    pWinHeight = value;
}
int32_t GETpWinWidth() {
    return pWinWidth;
}
void SETpWinWidth(int32_t value) {
    pWinWidth = value;
}
int32_t GETpWinLeft() {
    return pWinLeft;
}
void SETpWinLeft(int32_t value) {
    pWinLeft = value;
}
int32_t GETpWinTop() {
    return pWinTop;
}
void SETpWinTop(int32_t value) {
    pWinTop = value;
}
int32_t GETpWinTransp() {
    return pWinTransp;
}
void SETpWinTransp(int32_t value) {
    pWinTransp = value;
}

void sResetAll() {
    pScreenSettingsFileName.clear();
    pGeneralSettingsFileName.clear();
    pLocalCacheFileName.clear();
    pKeywordsFileName.clear();
    pPlatform.clear();
    // Goes through the setter so that this write takes the mutex like any other.
    SETpSpeechText(QString());
    // Zero is also each window value's starting value, so after a reset these read as they do at
    // program start.
    pWinHeight = pWinWidth = pWinLeft = pWinTop = pWinTransp = 0;
}

} // namespace mCodeBaseGlv
