// The cache of Resources pictures: read once and kept, prepared once, tried again while missing,
// emptied on request.
#include "DialogRecorder.h"
#include "ProgramFolders.h"
#include "TestMain.h"

#include "platform/ResourcePictures.h"

#include <QFile>
#include <QImage>

namespace {
void writePicture(const testsupport::ProgramFolders& folders, const QString& name, QColor colour) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(folders.programFolder() + "/Resources/" + name, "PNG"));
}
} // namespace

class TestResourcePictures : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readOnceAndKept();
    void missingPictureIsTriedAgain();
    void preparedOnce();
    void missingPicturesSaidOnce();
};

void TestResourcePictures::readOnceAndKept() {
    testsupport::ProgramFolders folders;
    // The names are given by position, so picture(1) means "b.png"; the file is written after the
    // cache is built, and red is what the first picture(1) call finds.
    platform::ResourcePictureCache cache{"a.png", "b.png"};
    writePicture(folders, "b.png", Qt::red);
    QCOMPARE(cache.picture(1).toImage().pixelColor(0, 0), QColor(Qt::red));
    // A later change of the file is not seen until the cache is emptied.
    writePicture(folders, "b.png", Qt::blue);
    QCOMPARE(cache.picture(1).toImage().pixelColor(0, 0), QColor(Qt::red));
    // Emptying drops the kept picture, so the next call reads the file again and now sees blue.
    cache.clear();
    QCOMPARE(cache.picture(1).toImage().pixelColor(0, 0), QColor(Qt::blue));
}

void TestResourcePictures::missingPictureIsTriedAgain() {
    testsupport::ProgramFolders folders;
    platform::ResourcePictureCache cache{"late.png"};
    // A file that is not there yet gives a null pixmap, and the miss is not kept: the next call
    // reads the file written meanwhile, at its 4x3 size.
    QVERIFY(cache.picture(0).isNull());
    writePicture(folders, "late.png", Qt::green);
    QCOMPARE(cache.picture(0).size(), QSize(4, 3));
}

void TestResourcePictures::preparedOnce() {
    testsupport::ProgramFolders folders;
    writePicture(folders, "a.png", Qt::red);
    platform::ResourcePictureCache cache{"a.png"};
    int prepared = 0;
    // The preparing function counts its calls; the second picture(0, half) returns the kept 2x1
    // result without calling it again, so the count stays at 1.
    auto half = [&prepared](const QPixmap& picture) {
        ++prepared;
        return picture.scaled(2, 1);
    };
    QCOMPARE(cache.picture(0, half).size(), QSize(2, 1));
    QCOMPARE(cache.picture(0, half).size(), QSize(2, 1));
    QCOMPARE(prepared, 1);
}

// Missing and damaged pictures are named in one warning, with the folder they were looked for in.
void TestResourcePictures::missingPicturesSaidOnce() {
    testsupport::ProgramFolders folders;
    testsupport::DialogRecorder dialogs;
    // One name is written as a picture, one is never written, and one gets bytes that are no PNG;
    // the last two are listed in the cache's order.
    platform::ResourcePictureCache cache{"here.png", "gone.png", "broken.png"};
    writePicture(folders, "here.png", Qt::red);
    QFile broken(folders.programFolder() + "/Resources/broken.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QCOMPARE(platform::missingResourcePictures(), QStringList({"gone.png", "broken.png"}));
    // Two reports in a row still give one dialog.
    platform::sReportMissingResourcePictures();
    platform::sReportMissingResourcePictures();
    QCOMPARE(dialogs.entries.size(), 1);
    QCOMPARE(dialogs.entries[0].icon, platform::MessageIcon::Caution);
    const QString text = dialogs.entries[0].text;
    // The text names the Resources folder and ends with the missing names joined by a comma and a
    // space.
    QVERIFY2(text.contains("Looked for in: " + folders.programFolder() + "/Resources"), qPrintable(text));
    QVERIFY2(text.endsWith("Missing: gone.png, broken.png"), qPrintable(text));
}

VEMO_QT_TEST_MAIN(TestResourcePictures)
#include "tst_resourcepictures.moc"
