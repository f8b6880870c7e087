#pragma once

#include <QString>

// The general preferences file: update check at start-up, speech, screen effects and the
// two-colour results grid, each the text "TRUE", "FALSE" or empty.
namespace mGeneralSettings {

// The four preferences, each "TRUE", "FALSE" or empty.
struct Prefs {
    QString updateAtStartup;
    QString useSpeech;
    QString useScreenEffects;
    QString twoColourGrid;
};

// Reads the file, or writes it with the initial values when it is missing. Throws
// std::runtime_error when a missing file cannot be written.
void sLoadPrefs();
// Stores the four values and rewrites the file; throws std::runtime_error when it cannot.
void sSavePrefs(const Prefs& prefs);

// Whether a preference flag is "TRUE", in any letter case, as the file may hold it.
bool fIsTrue(const QString& flag);

QString GETpUpdateAtStartup();
QString GETpUseSpeech();
QString GETpUseScreenEffects();
QString GETp2ColourGrid();

void sResetAll(); // back to the values at program start

} // namespace mGeneralSettings
