#pragma once

#include <QString>

// The program's identity: its name (which also prefixes its files and mail addresses), sub-title,
// build stamp and version text.
namespace mProgramInfo {

QString GETpProgramName();
QString GETpProgramSubName();
QString GETpProgramBuild();
// What the program is, in one line: the status line's text at rest and the command line's help.
inline const QString kDescription = QStringLiteral("Vemo: Database Query and Maintenance Tool");
// major.minor.bug from the application's version numbers, e.g. "1.10.0".
QString GETpProgramVersion();

} // namespace mProgramInfo
