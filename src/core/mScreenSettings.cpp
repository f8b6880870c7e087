/*
 * Keeps the main window's height, width, left, top and transparency as integers in module
 * variables, read from and written to a file of five tagged lines in the data folder. kRows pairs
 * each tag with its variable, so loading, saving and resetting walk the same fields in the file's
 * line order. Loading changes nothing when no file name is set or the file cannot be read. Saving
 * sets the variables first and then rewrites the file.
 */
#include "core/mScreenSettings.h"

#include "core/PrefsFile.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"

#include <array>

namespace mScreenSettings {
namespace {
// Every value starts at 0, which is also what sResetAll puts back and what a missing line loads
// as.
int32_t pWinHeight = 0;
int32_t pWinWidth = 0;
int32_t pWinLeft = 0;
int32_t pWinTop = 0;
int32_t pWinTransp = 0;

struct Row {
    const char* tag;
    int32_t* value;
};
const std::array<Row, 5> kRows{{{"pWinHeight", &pWinHeight},
                                {"pWinWidth", &pWinWidth},
                                {"pWinLeft", &pWinLeft},
                                {"pWinTop", &pWinTop},
                                {"pWinTransp", &pWinTransp}}};

QString filePath() {
    return platform::dataFile(mCodeBaseGlv::GETpScreenSettingsFileName());
}
} // namespace

void sLoadPrefs() {
    // Until a file name is set, nothing is read and the values stay as they are.
    if (mCodeBaseGlv::GETpScreenSettingsFileName().isEmpty())
        return;
    const auto lines = PrefsFile::readLines(filePath());
    // An unreadable file leaves the current values in place and, unlike the general settings, no
    // file is written.
    if (!lines)
        return;
    // Each line is read with its own row's tag, in order; a missing line reads as 0.
    for (size_t n = 0; n < kRows.size(); ++n) {
        const QString line = lines->value(int(n));
        *kRows[n].value = PrefsFile::readNumber(mCodebaseStd::fParseXMLTypeFile(line, kRows[n].tag));
    }
}

// The window name is ignored, so every call writes the same single file.
void sSavePrefs(const QString& /*windowName: the file holds the main window only*/,
                const StoredPlacement& placement) {
    pWinHeight = placement.height;
    pWinWidth = placement.width;
    pWinLeft = placement.left;
    pWinTop = placement.top;
    pWinTransp = placement.transparency;
    QStringList lines;
    for (const Row& row : kRows)
        lines << PrefsFile::tagLine(row.tag, QString::number(*row.value));
    PrefsFile::writeLines(filePath(), lines);
}

int32_t GETpWinHeight() {
    return pWinHeight;
}
int32_t GETpWinWidth() {
    return pWinWidth;
}
int32_t GETpWinLeft() {
    return pWinLeft;
}
int32_t GETpWinTop() {
    return pWinTop;
}
int32_t GETpWinTransp() {
    return pWinTransp;
}
// Changes only the value held here; the file gets it at the next sSavePrefs.
void SETpWinTransp(int32_t value) {
    pWinTransp = value;
}

// Zeroes the five values without touching the file.
void sResetAll() {
    for (const Row& row : kRows)
        *row.value = 0;
}

} // namespace mScreenSettings
