#pragma once

#include <QString>

// The general preferences file: update check at start-up, speech, screen effects and the
// two-colour results grid, each the text "TRUE", "FALSE" or empty.
namespace mGeneralSettings {

// Reads the file, or writes it with the initial values when it is missing. Throws
// std::runtime_error when a missing file cannot be written.
void sLoadPrefs();
// Stores the four values and rewrites the file; throws std::runtime_error when it cannot.
void sSavePrefs(const QString& updateAtStartup, const QString& useSpeech, const QString& useScreenEffects,
                const QString& twoColourGrid);

// Whether a preference flag is "TRUE", in any letter case, as the file may hold it.
bool fIsTrue(const QString& flag);

QString GETpUpdateAtStartup();
QString GETpUseSpeech();
QString GETpUseScreenEffects();
QString GETp2ColourGrid();

void sResetAll(); // back to the values at program start

} // namespace mGeneralSettings
