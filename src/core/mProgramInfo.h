#pragma once

#include <QString>

// The program's identity: its name (which also prefixes its files and mail addresses), sub-title,
// build stamp and version text.
namespace mProgramInfo {

QString GETpProgramName();
QString GETpProgramSubName();
QString GETpProgramBuild();
// major.minor.bug from the application's version numbers, e.g. "1.10.0".
QString GETpProgramVersion();

} // namespace mProgramInfo
