#pragma once

#include "core/StoredPlacement.h"

#include <QString>
#include <cstdint>

// The main window's placement file: height, width, left, top and transparency.
namespace mScreenSettings {

void sLoadPrefs();
// Throws std::runtime_error when the file cannot be written.
void sSavePrefs(const QString& windowName, const StoredPlacement& placement);

int32_t GETpWinHeight();
int32_t GETpWinWidth();
int32_t GETpWinLeft();
int32_t GETpWinTop();
int32_t GETpWinTransp();
void SETpWinTransp(int32_t value);

void sResetAll(); // back to the values at program start

} // namespace mScreenSettings
