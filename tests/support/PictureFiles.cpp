/*
 * Puts pictures, and files no picture can be read from, on disk for tests. It also builds QTest
 * data rows for each unreadable kind and gives the path of pictures shipped beside the test
 * program.
 */
#include "PictureFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace testsupport {

bool writePicture(const QString& path, const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

bool writeUnreadablePicture(const QString& path, const QByteArray& content, bool asFolder) {
    if (asFolder)
        return QDir().mkpath(path);
    QFile file(path);
    // True only when the open worked and every byte was written; an empty content writes nothing
    // and still succeeds, leaving an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

void addUnreadablePictureRows(const QByteArray& text, const QByteArray& cutOffPicture) {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("text") << text << false;
    QTest::newRow("cut-off picture") << cutOffPicture << false;
    QTest::newRow("a folder of that name") << QByteArray() << true;
}

QString shippedPicture(const QString& name) {
    return QCoreApplication::applicationDirPath() + "/Resources/" + name;
}

} // namespace testsupport
