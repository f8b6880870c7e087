/*
 * Turns a list of screen rectangles into the offscreen platform's argument. Each rectangle becomes
 * a JSON entry named by its position (screen0, screen1, ...), and the entries are written, with
 * window frame margins off, to a temporary file whose name is put into the returned string.
 */
#include "OffscreenScreens.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

namespace testsupport {

QByteArray fOffscreenWithScreens(const QList<QRect>& screens) {
    QJsonArray list;
    for (const QRect& screen : screens)
        list.append(QJsonObject{{"name", "screen" + QString::number(list.size())},
                                {"x", screen.x()},
                                {"y", screen.y()},
                                {"width", screen.width()},
                                {"height", screen.height()}});
    // Static so the file lasts until the program ends, after the platform has read it.
    static QTemporaryFile file(QDir::tempPath() + "/vemo-screens-XXXXXX.json");
    if (!file.open())
        qFatal("cannot write the screens' file");
    file.write(QJsonDocument(QJsonObject{{"windowFrameMargins", false}, {"screens", list}}).toJson());
    file.close();
    return "offscreen:configfile=" + QFile::encodeName(file.fileName());
}

} // namespace testsupport
