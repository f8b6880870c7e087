/*
 * Holds four text preferences in module variables and reads them from, or writes them to, a file
 * of one tagged line each in the data folder. kRows pairs each tag with its variable, so loading
 * and saving walk the same fields in the file's line order. Loading resets the two flags that
 * start as "TRUE" before it reads, and writes the file when it cannot be read. Saving sets the
 * variables first and then rewrites the whole file.
 */
#include "core/mGeneralSettings.h"

#include "core/PrefsFile.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"

#include <array>

namespace mGeneralSettings {
namespace {
const QString kTrue = QStringLiteral("TRUE");
// pUpdateAtStartup and pUseSpeech start as "TRUE", and the other two start empty, which fIsTrue
// reads as off.
QString pUpdateAtStartup = kTrue;
QString pUseSpeech = kTrue;
QString pUseScreenEffects;
QString p2ColourGrid;

struct Row {
    const char* tag;
    QString* value;
};
// The row order is the line order. Line n is parsed with row n's tag, so reordering these rows
// would read an existing file's lines with other rows' tags.
const std::array<Row, 4> kRows{{{"pUpdateAtStartup", &pUpdateAtStartup},
                                {"pUseSpeech", &pUseSpeech},
                                {"pUseScreenEffects", &pUseScreenEffects},
                                {"p2ColourGrid", &p2ColourGrid}}};

QString filePath() {
    return platform::dataFile(mCodeBaseGlv::GETpGeneralSettingsFileName());
}
} // namespace

void sLoadPrefs() {
    // These are reset first so that a missing file is written with "TRUE" for them.
    // pUseScreenEffects and p2ColourGrid keep whatever they held.
    pUpdateAtStartup = kTrue;
    pUseSpeech = kTrue;
    const auto lines = PrefsFile::readLines(filePath());
    if (!lines) {
        // The file cannot be read, so it is written from the current values. A failure to write
        // throws out of sLoadPrefs.
        sSavePrefs({pUpdateAtStartup, pUseSpeech, pUseScreenEffects, p2ColourGrid});
        return;
    }
    // A short file leaves the values of its missing lines empty.
    for (size_t n = 0; n < kRows.size(); ++n)
        *kRows[n].value = mCodebaseStd::fParseXMLTypeFile(lines->value(int(n)), kRows[n].tag);
}

// The variables change before the write, so the getters return the new values even when writeLines
// throws.
void sSavePrefs(const Prefs& prefs) {
    pUpdateAtStartup = prefs.updateAtStartup;
    pUseSpeech = prefs.useSpeech;
    pUseScreenEffects = prefs.useScreenEffects;
    p2ColourGrid = prefs.twoColourGrid;
    QStringList lines;
    for (const Row& row : kRows)
        lines << PrefsFile::tagLine(row.tag, *row.value);
    PrefsFile::writeLines(filePath(), lines);
}

// For example, "true" and "True" count as true, while "FALSE", an empty text and "yes" do not.
bool fIsTrue(const QString& flag) {
    return flag.compare(kTrue, Qt::CaseInsensitive) == 0;
}

QString GETpUpdateAtStartup() {
    return pUpdateAtStartup;
}
QString GETpUseSpeech() {
    return pUseSpeech;
}
QString GETpUseScreenEffects() {
    return pUseScreenEffects;
}
QString GETp2ColourGrid() {
    return p2ColourGrid;
}

// Puts back the values at program start without touching the file.
void sResetAll() {
    pUpdateAtStartup = kTrue;
    pUseSpeech = kTrue;
    pUseScreenEffects.clear();
    p2ColourGrid.clear();
}

} // namespace mGeneralSettings
