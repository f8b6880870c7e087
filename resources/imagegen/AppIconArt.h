#pragma once

#include <QList>
#include <QString>

// The program's own icon for the desktop (menus, launchers, window lists): a database drum with a
// magnifying glass on a blue tile, drawn at each standard icon-theme size.
namespace appiconart {

// The desktop's name for the icon, shared with the desktop entry and the AppStream metadata.
inline const QString kIconName = QStringLiteral("org.vemo_db.Vemo");

QList<int> standardSizes();

// Writes <folder>/<size>x<size>/apps/<kIconName>.png for every standard size.
void writeAppIcons(const QString& folder);

} // namespace appiconart
