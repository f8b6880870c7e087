// Draws the program's pictures (icons with their masks and the pill button's skins) into the
// folder given on the command line. The build runs it to fill the Resources folder. With
// --desktop-icons it draws the program's desktop icon instead, in the icon theme's layout of sizes.
#include "AppIconArt.h"
#include "IconArt.h"
#include "SkinArt.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--desktop-icons")) {
        appiconart::writeAppIcons(args.at(2));
        return 0;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vemo_imagegen OUTPUT_FOLDER | --desktop-icons ICON_THEME_FOLDER\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    iconart::writeIcons(folder);
    skinart::writeSkins(folder);
    return 0;
}
