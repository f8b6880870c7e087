/*
 * Checks the PillSkins accessors, each of which is expected to read one picture from the Resources
 * folder in the program folder and keep it for the rest of the run. init and cleanup clear that
 * shared cache around a fresh ProgramFolders sandbox, so every test starts with nothing loaded and
 * an empty folder of its own. Tests write plain gray pictures whose width marks which file they
 * are, then compare widths and pixmap cache keys to tell a fresh read from a kept one. The last
 * test reads the delivered skins directly and checks that their sizes and pixels fit the button.
 */
#include "PictureFiles.h"
#include "ProgramFolders.h"
#include "TestMain.h"

#include "controls/PillSkins.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>

namespace {

using Accessor = QPixmap (*)();

// Pairs a skin's file name with the accessor that must load it; every table-driven test walks
// kSkins, so a new skin needs one entry here.
struct Skin {
    const char* file;
    Accessor accessor;
};

// Order matters: eachReadsItsOwnFile writes entry i at width 10 + i, so pop-norm-left is 10 wide,
// pop-norm-right-nomenu 13 and mask_right, the twelfth, 21.
const Skin kSkins[] = {
    {"pop-norm-left.jpg", PillSkins::popnormleft},
    {"pop-norm-mid.jpg", PillSkins::popnormmid},
    {"pop-norm-right.jpg", PillSkins::popnormright},
    {"pop-norm-right-nomenu.jpg", PillSkins::popnormrightnomenu},
    {"pop-click-left.jpg", PillSkins::popclickleft},
    {"pop-click-mid.jpg", PillSkins::popclickmid},
    {"pop-click-right.jpg", PillSkins::popclickright},
    {"pop-click-right-nomenu.jpg", PillSkins::popclickrightnomenu},
    {"pop-dis-right.jpg", PillSkins::popdisright},
    {"mask_left.jpg", PillSkins::mask_left},
    {"mask_mid.jpg", PillSkins::mask_mid},
    {"mask_right.jpg", PillSkins::mask_right},
};

// A picture file whose width tells which file it is.
void writeSkin(const QString& folder, const QString& name, int width) {
    // Height 18 is the button height that shippedSkinsFitTheButton requires; a failed QVERIFY here
    // returns only from this helper, but the test is still marked failed.
    QVERIFY(testsupport::writePicture(QDir(folder).filePath(name), QSize(width, 18), Qt::gray));
}

QString shipped(const QString& name) {
    return testsupport::shippedPicture(name);
}

} // namespace

class tst_PillSkins : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void eachReadsItsOwnFile_data();
    void eachReadsItsOwnFile();
    void keptForTheRun();
    void missingFileTriedAgain();
    void unreadableFilesTriedAgain_data();
    void unreadableFilesTriedAgain();
    void noResourcesFolder();
    void oneSlotPerPicture();
    void shippedSkinsFitTheButton();

  private:
    std::unique_ptr<testsupport::ProgramFolders> mSandbox;
    QString mResources;
};

void tst_PillSkins::init() {
    // Cleared before the new sandbox exists, so a picture kept by an earlier test, read from a
    // folder that is now gone, cannot answer here.
    PillSkins::sClearCache();
    mSandbox = std::make_unique<testsupport::ProgramFolders>();
    mResources = mSandbox->programFolder() + "/Resources";
}

void tst_PillSkins::cleanup() {
    PillSkins::sClearCache();
    mSandbox.reset();
}

void tst_PillSkins::eachReadsItsOwnFile_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kSkins)); ++i)
        QTest::newRow(kSkins[i].file) << i;
}

void tst_PillSkins::eachReadsItsOwnFile() {
    QFETCH(int, index);
    // All twelve files get distinct widths before one is read, so an accessor that opened a
    // neighbouring file shows it: index 3 expects 13, and reading pop-norm-right instead would
    // give 12.
    for (int i = 0; i < int(std::size(kSkins)); ++i)
        writeSkin(mResources, kSkins[i].file, 10 + i);
    const QPixmap picture = kSkins[index].accessor();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.width(), 10 + index);
}

// The first call reads the file; later calls answer the same picture without reading again, even
// after the file is gone or changed.
void tst_PillSkins::keptForTheRun() {
    writeSkin(mResources, "pop-norm-mid.jpg", 8);
    const QPixmap first = PillSkins::popnormmid();
    QVERIFY(!first.isNull());
    QCOMPARE(PillSkins::popnormmid().cacheKey(), first.cacheKey());

    QVERIFY(QFile::remove(mResources + "/pop-norm-mid.jpg"));
    QCOMPARE(PillSkins::popnormmid().cacheKey(), first.cacheKey());

    writeSkin(mResources, "pop-norm-mid.jpg", 30);
    QCOMPARE(PillSkins::popnormmid().cacheKey(), first.cacheKey());
    QCOMPARE(PillSkins::popnormmid().width(), 8);
}

void tst_PillSkins::missingFileTriedAgain() {
    // A missing file gives a null pixmap twice and the failure is not kept: once the file appears
    // the next call reads it at width 20, and only that success is then kept.
    QVERIFY(PillSkins::popdisright().isNull());
    QVERIFY(PillSkins::popdisright().isNull());
    writeSkin(mResources, "pop-dis-right.jpg", 20);
    const QPixmap loaded = PillSkins::popdisright();
    QCOMPARE(loaded.width(), 20);
    QCOMPARE(PillSkins::popdisright().cacheKey(), loaded.cacheKey());
}

void tst_PillSkins::unreadableFilesTriedAgain_data() {
    // The row helper also supplies the asFolder column; the second content is given with its
    // length, 11, because it holds zero bytes that would end a plain C string.
    testsupport::addUnreadablePictureRows(QByteArray("pop-norm-left\n"),
                                          QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
}

void tst_PillSkins::unreadableFilesTriedAgain() {
    QFETCH(QByteArray, content);
    QFETCH(bool, asFolder);
    // Silences the JPEG image-IO log category while the bad files are read, and the rules are
    // reset before the good file is written.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false"));
    const QString path = mResources + "/pop-norm-left.jpg";
    QVERIFY(testsupport::writeUnreadablePicture(path, content, asFolder));
    QVERIFY(PillSkins::popnormleft().isNull());
    QVERIFY(PillSkins::popnormleft().isNull());
    QLoggingCategory::setFilterRules(QString());

    if (asFolder)
        QVERIFY(QDir(path).removeRecursively());
    writeSkin(mResources, "pop-norm-left.jpg", 8);
    QCOMPARE(PillSkins::popnormleft().width(), 8);
}

void tst_PillSkins::noResourcesFolder() {
    // With the whole folder gone every accessor answers null; recreating it and writing one file
    // then loads that file, so the missing folder was not remembered.
    QVERIFY(QDir(mResources).removeRecursively());
    for (const Skin& skin : kSkins)
        QVERIFY(skin.accessor().isNull());
    QVERIFY(QDir().mkpath(mResources));
    writeSkin(mResources, "mask_right.jpg", 8);
    QCOMPARE(PillSkins::mask_right().width(), 8);
}

// Loading one picture fills no other slot.
void tst_PillSkins::oneSlotPerPicture() {
    for (const Skin& skin : kSkins)
        writeSkin(mResources, skin.file, 8);
    QVERIFY(!PillSkins::popnormleft().isNull());
    for (const Skin& skin : kSkins)
        QVERIFY(QFile::remove(mResources + "/" + skin.file));
    // With every file deleted the loaded picture still answers, while each other accessor must
    // find nothing, so the first load filled no other slot.
    QVERIFY(!PillSkins::popnormleft().isNull());
    for (const Skin& skin : kSkins)
        if (skin.accessor != PillSkins::popnormleft)
            QVERIFY2(skin.accessor().isNull(), skin.file);
}

// The drawn skins: 18 pixels high like the button; the two plain ends together 16 wide, so they
// meet when the button is at its narrowest; the masks shaped like the sections they serve; and the
// looks told apart.
void tst_PillSkins::shippedSkinsFitTheButton() {
    auto size = [](const char* name) { return QImage(shipped(name)).size(); };
    for (const Skin& skin : kSkins)
        QCOMPARE(size(skin.file).height(), 18);
    const int left = size("pop-norm-left.jpg").width();
    QCOMPARE(size("pop-click-left.jpg").width(), left);
    QCOMPARE(size("mask_left.jpg").width(), left);
    for (const char* end : {"pop-norm-right-nomenu.jpg", "pop-click-right-nomenu.jpg", "mask_right.jpg"})
        QCOMPARE(left + size(end).width(), 16);
    QCOMPARE(size("pop-norm-right.jpg"), size("pop-click-right.jpg"));
    QCOMPARE(size("pop-norm-right.jpg"), size("pop-dis-right.jpg"));
    QCOMPARE(size("mask_mid.jpg"), size("pop-norm-mid.jpg"));

    auto centre = [](const char* name) {
        const QImage image(shipped(name));
        return image.pixel(image.width() / 2, image.height() / 2);
    };
    QVERIFY(centre("pop-norm-mid.jpg") != centre("pop-click-mid.jpg"));
    QVERIFY(QImage(shipped("pop-norm-right.jpg")) != QImage(shipped("pop-dis-right.jpg")));
    // The masks show the whole middle and leave the outer corners out.
    QCOMPARE(qGray(centre("mask_mid.jpg")), 0);
    QCOMPARE(qGray(QImage(shipped("mask_left.jpg")).pixel(0, 0)), 255);
    QCOMPARE(qGray(QImage(shipped("mask_right.jpg")).pixel(7, 17)), 255);
}

VEMO_QT_TEST_MAIN(tst_PillSkins)
#include "tst_PillSkins.moc"
