#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QTemporaryFile>

namespace testsupport {

// The headless platform with these screens (the first is the primary) in place of its one screen
// of 800 x 800, and without the frame it otherwise draws around each window, so that tests of where
// windows go can count in exact pixels. Called before the application is made; the file it writes
// goes when the test program ends.
inline QByteArray fOffscreenWithScreens(const QList<QRect>& screens) {
    QJsonArray list;
    for (const QRect& screen : screens)
        list.append(QJsonObject{{"name", "screen" + QString::number(list.size())},
                                {"x", screen.x()},
                                {"y", screen.y()},
                                {"width", screen.width()},
                                {"height", screen.height()}});
    static QTemporaryFile file(QDir::tempPath() + "/vemo-screens-XXXXXX.json");
    if (!file.open())
        qFatal("cannot write the screens' file");
    file.write(QJsonDocument(QJsonObject{{"windowFrameMargins", false}, {"screens", list}}).toJson());
    file.close();
    return "offscreen:configfile=" + QFile::encodeName(file.fileName());
}

} // namespace testsupport
