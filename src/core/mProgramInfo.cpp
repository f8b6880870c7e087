/*
 * Gives the program's fixed name, sub-title and build stamp, and builds its version text from the
 * application's version numbers.
 */
#include "core/mProgramInfo.h"

#include "core/Vemo.h"

namespace mProgramInfo {
namespace {
const QString pProgramName = QStringLiteral("Vemo");
const QString pProgramSubName = QStringLiteral("Database Query and Maintenance Tool");
const QString pProgramBuild = QStringLiteral("201009_0940");
} // namespace

QString GETpProgramName() {
    return pProgramName;
}

QString GETpProgramSubName() {
    return pProgramSubName;
}

QString GETpProgramBuild() {
    return pProgramBuild;
}

// Joins the three numbers with dots and no padding, so major 1, minor 10 and bug 0 give "1.10.0".
QString GETpProgramVersion() {
    const VersionNumbers v = Vemo::versionNumbers();
    return QString::number(v.major) + "." + QString::number(v.minor) + "." + QString::number(v.bug);
}

} // namespace mProgramInfo
