/*
 * Tests BundleIcons' picture accessors against files written into the Resources folder of a fresh
 * program folder. Each test starts and ends with an emptied cache, so every accessor reads from
 * disk on its first call. The tests check which file each accessor reads, and that a loaded
 * picture is kept for the run while a missing or unreadable file is tried again. They also check
 * how a grey mask file sets an icon's alpha when the icon loads. The last test checks the shipped
 * pictures themselves and loads them through the accessors.
 */
#include "PictureFiles.h"
#include "ProgramFolders.h"
#include "TestMain.h"

#include "controls/BundleIcons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>

namespace {

using Accessor = QPixmap (*)();

// One accessor with the file it must read. For an icon, mask names the accessor of its mask; the
// mask entries have no mask of their own.
struct Icon {
    const char* name;
    Accessor accessor;
    const char* file;
    Accessor mask; // nullptr for a picture without a mask
};

// Nineteen entries: ten icons and nine masks. Note that database1 reads database.png, not
// database1.png.
const Icon kIcons[] = {
    {"folder", BundleIcons::folder, "folder.png", nullptr},
    {"database1", BundleIcons::database1, "database.png", BundleIcons::databaseMask},
    {"servers", BundleIcons::servers, "servers.png", BundleIcons::serversMask},
    {"scripts", BundleIcons::scripts, "scripts.png", BundleIcons::scriptsMask},
    {"speaker", BundleIcons::speaker, "speaker.png", BundleIcons::speakerMask},
    {"zoom_in", BundleIcons::zoom_in, "zoom_in.png", BundleIcons::zoom_inMask},
    {"savefile", BundleIcons::savefile, "savefile.png", BundleIcons::savefileMask},
    {"help", BundleIcons::help, "help.png", BundleIcons::helpMask},
    {"support", BundleIcons::support, "support.png", BundleIcons::supportMask},
    {"printer", BundleIcons::printer, "printer.png", BundleIcons::printerMask},
    {"databaseMask", BundleIcons::databaseMask, "databaseMask.png", nullptr},
    {"serversMask", BundleIcons::serversMask, "serversMask.png", nullptr},
    {"scriptsMask", BundleIcons::scriptsMask, "scriptsMask.png", nullptr},
    {"speakerMask", BundleIcons::speakerMask, "speakerMask.png", nullptr},
    {"zoom_inMask", BundleIcons::zoom_inMask, "zoom_inMask.png", nullptr},
    {"savefileMask", BundleIcons::savefileMask, "savefileMask.png", nullptr},
    {"helpMask", BundleIcons::helpMask, "helpMask.png", nullptr},
    {"supportMask", BundleIcons::supportMask, "supportMask.png", nullptr},
    {"printerMask", BundleIcons::printerMask, "printerMask.png", nullptr},
};

// An opaque picture whose width tells which file it is.
void writeIcon(const QString& folder, const QString& name, int width, int height = 4) {
    // The colour 200, 40, 40 is the one maskGivesOpacity later looks for in a masked icon.
    QVERIFY(
        testsupport::writePicture(QDir(folder).filePath(name), QSize(width, height), QColor(200, 40, 40)));
}

// A grey mask from rows of grey levels.
void writeMask(const QString& folder, const QString& name, const QList<QList<int>>& rows) {
    // The first row sets the width. Each level is passed as a colour with three equal channels, so
    // the Grayscale8 pixel takes that level.
    QImage mask(int(rows.first().size()), int(rows.size()), QImage::Format_Grayscale8);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            mask.setPixel(x, y, qRgb(rows[y][x], rows[y][x], rows[y][x]));
    QVERIFY(mask.save(QDir(folder).filePath(name), "PNG"));
}

QList<int> alphaRow(const QPixmap& picture, int y) {
    // The conversion to ARGB32 makes qAlpha give real values; a picture without an alpha channel
    // reads 255 everywhere.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QList<int> row;
    for (int x = 0; x < image.width(); ++x)
        row << qAlpha(image.pixel(x, y));
    return row;
}

QString shipped(const QString& name) {
    return testsupport::shippedPicture(name);
}

} // namespace

class tst_BundleIcons : public QObject {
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
    void maskGivesOpacity_data();
    void maskGivesOpacity();
    void maskAppliedOnceAtLoad();
    void iconWithoutItsMask();
    void databaseReadsOnlyItsFile();
    void maskAloneLeavesIconUnread();
    void shippedIcons_data();
    void shippedIcons();

  private:
    std::unique_ptr<testsupport::ProgramFolders> mFolders;
    QString mResources;
};

void tst_BundleIcons::init() {
    // Clearing before each test keeps pictures cached by an earlier test from being served.
    BundleIcons::sClearCache();
    mFolders = std::make_unique<testsupport::ProgramFolders>();
    // The accessors read their files from this folder.
    mResources = mFolders->programFolder() + "/Resources";
}

void tst_BundleIcons::cleanup() {
    BundleIcons::sClearCache();
    mFolders.reset();
}

void tst_BundleIcons::eachReadsItsOwnFile_data() {
    QTest::addColumn<int>("index");
    // One row per entry, named after its accessor.
    for (int i = 0; i < int(std::size(kIcons)); ++i)
        QTest::newRow(kIcons[i].name) << i;
}

void tst_BundleIcons::eachReadsItsOwnFile() {
    QFETCH(int, index);
    for (int i = 0; i < int(std::size(kIcons)); ++i)
        writeIcon(mResources, kIcons[i].file, 10 + i);
    const QPixmap picture = kIcons[index].accessor();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.width(), 10 + index);
}

// Two calls answer the same picture; deleting or changing the files afterwards changes nothing.
void tst_BundleIcons::keptForTheRun() {
    writeIcon(mResources, "help.png", 4);
    writeMask(mResources, "helpMask.png", {{0, 255, 0, 255}});
    const QPixmap first = BundleIcons::help();
    QVERIFY(!first.isNull());
    // An equal cacheKey means the second call served the same pixmap data, not a fresh read.
    QCOMPARE(BundleIcons::help().cacheKey(), first.cacheKey());

    QVERIFY(QFile::remove(mResources + "/help.png"));
    QVERIFY(QFile::remove(mResources + "/helpMask.png"));
    QCOMPARE(BundleIcons::help().cacheKey(), first.cacheKey());
    // The mask is still served after its file is gone, because it was loaded together with the
    // icon.
    QVERIFY(!BundleIcons::helpMask().isNull());

    writeIcon(mResources, "help.png", 9);
    // The rewritten file, 9 wide, is ignored; the cached 4-wide picture stays.
    QCOMPARE(BundleIcons::help().width(), 4);
}

void tst_BundleIcons::missingFileTriedAgain() {
    QVERIFY(BundleIcons::folder().isNull());
    // A second null answer is not the end: a missing file is not remembered as missing.
    QVERIFY(BundleIcons::folder().isNull());
    writeIcon(mResources, "folder.png", 16, 16);
    const QPixmap loaded = BundleIcons::folder();
    QCOMPARE(loaded.size(), QSize(16, 16));
    // Once the file has loaded, later calls serve the same picture.
    QCOMPARE(BundleIcons::folder().cacheKey(), loaded.cacheKey());
}

void tst_BundleIcons::unreadableFilesTriedAgain_data() {
    // The helper's rows give the content to write: a text file and the first ten bytes of a PNG.
    // They also say whether to put a folder at the picture's path instead of a file.
    testsupport::addUnreadablePictureRows(QByteArray("speaker\n"),
                                          QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10));
}

void tst_BundleIcons::unreadableFilesTriedAgain() {
    QFETCH(QByteArray, content);
    QFETCH(bool, asFolder);
    // Silences Qt's image-reading warnings while the unreadable file is read; the rules are reset
    // below.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const QString path = mResources + "/speaker.png";
    QVERIFY(testsupport::writeUnreadablePicture(path, content, asFolder));
    writeMask(mResources, "speakerMask.png", {{0, 0}});
    QVERIFY(BundleIcons::speaker().isNull());
    QVERIFY(BundleIcons::speaker().isNull());
    QLoggingCategory::setFilterRules(QString());

    // A folder at the path must be removed before a picture file can be written there.
    if (asFolder)
        QVERIFY(QDir(path).removeRecursively());
    writeIcon(mResources, "speaker.png", 2, 1);
    // The readable file now loads, so the earlier failure was not cached.
    QCOMPARE(BundleIcons::speaker().width(), 2);
}

void tst_BundleIcons::noResourcesFolder() {
    // With the whole folder gone, every accessor answers null. Creating the folder afterwards lets
    // a later load succeed.
    QVERIFY(QDir(mResources).removeRecursively());
    for (const Icon& icon : kIcons)
        QVERIFY(icon.accessor().isNull());
    QVERIFY(QDir().mkpath(mResources));
    writeIcon(mResources, "printer.png", 3);
    QCOMPARE(BundleIcons::printer().width(), 3);
}

void tst_BundleIcons::maskGivesOpacity_data() {
    QTest::addColumn<QList<QList<int>>>("mask");
    QTest::addColumn<QList<int>>("alphaOfFirstRow");
    QTest::addColumn<QList<int>>("alphaOfLastRow");
    // Alpha is 255 minus the grey level: black 0 gives 255, white 255 gives 0, 128 gives 127, and
    // 64 gives 191.
    QTest::newRow("black opaque, white transparent, grey between")
        << QList<QList<int>>{{0, 255, 128, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {64, 64, 64, 64}}
        << QList<int>{255, 0, 127, 255} << QList<int>{191, 191, 191, 191};
    // A mask smaller than its icon is drawn from the top-left corner; the rest keeps the icon's own.
    QTest::newRow("smaller mask") << QList<QList<int>>{{255, 0}} << QList<int>{0, 255, 255, 255}
                                  << QList<int>{255, 255, 255, 255};
    // Only the top-left 4 by 4 part of this mask is used. Its first row is all white, giving alpha
    // 0. Its fourth row {0, 255, 0, 255} gives 255, 0, 255, 0. The fifth row and sixth column play
    // no part.
    QTest::newRow("larger mask") << QList<QList<int>>{{255, 255, 255, 255, 255, 0},
                                                      {0, 0, 0, 0, 0, 0},
                                                      {0, 0, 0, 0, 0, 0},
                                                      {0, 255, 0, 255, 0, 0},
                                                      {0, 0, 0, 0, 0, 0}}
                                 << QList<int>{0, 0, 0, 0} << QList<int>{255, 0, 255, 0};
}

void tst_BundleIcons::maskGivesOpacity() {
    QFETCH(QList<QList<int>>, mask);
    QFETCH(QList<int>, alphaOfFirstRow);
    QFETCH(QList<int>, alphaOfLastRow);
    // The icon is fully opaque, so any alpha below 255 must come from the mask.
    writeIcon(mResources, "zoom_in.png", 4, 4);
    writeMask(mResources, "zoom_inMask.png", mask);
    const QPixmap icon = BundleIcons::zoom_in();
    QCOMPARE(icon.size(), QSize(4, 4));
    QCOMPARE(alphaRow(icon, 0), alphaOfFirstRow);
    QCOMPARE(alphaRow(icon, 3), alphaOfLastRow);
    // The colour stays where the mask shows it.
    const QRgb colour = icon.toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 3);
    // Pixel (0, 3) is visible in every row of the data. The tolerance of 1 allows for rounding
    // when the alpha is applied.
    QVERIFY(qAbs(qRed(colour) - 200) <= 1 && qAbs(qGreen(colour) - 40) <= 1 && qAbs(qBlue(colour) - 40) <= 1);
}

// The mask is applied when the icon loads; a mask file changed later has no effect on it.
void tst_BundleIcons::maskAppliedOnceAtLoad() {
    writeIcon(mResources, "savefile.png", 2, 1);
    writeMask(mResources, "savefileMask.png", {{0, 255}});
    const QPixmap icon = BundleIcons::savefile();
    // The black first pixel stays opaque and the white second pixel becomes clear.
    QCOMPARE(alphaRow(icon, 0), (QList<int>{255, 0}));
    writeMask(mResources, "savefileMask.png", {{255, 0}});
    // The inverted mask written above does not reach the icon already loaded.
    QCOMPARE(BundleIcons::savefile().cacheKey(), icon.cacheKey());
    QCOMPARE(alphaRow(BundleIcons::savefile(), 0), (QList<int>{255, 0}));
    // The mask accessor itself serves the mask it loaded with the icon.
    QCOMPARE(QColor(BundleIcons::savefileMask().toImage().pixel(1, 0)).red(), 255);
}

// Without its mask file an icon keeps its own transparency; the mask is tried again when another
// icon load needs it.
void tst_BundleIcons::iconWithoutItsMask() {
    // The icon carries its own alpha, 255 and then 0, and no mask file is written.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QVERIFY(image.save(mResources + "/support.png"));
    const QPixmap icon = BundleIcons::support();
    QVERIFY(!icon.isNull());
    QCOMPARE(alphaRow(icon, 0), (QList<int>{255, 0}));
    // With no mask file, the mask accessor answers null.
    QVERIFY(BundleIcons::supportMask().isNull());
    writeMask(mResources, "supportMask.png", {{255, 255}});
    // A mask written later does not change the cached icon.
    QCOMPARE(BundleIcons::support().cacheKey(), icon.cacheKey());
    // The mask accessor reads the new file on this call.
    QVERIFY(!BundleIcons::supportMask().isNull());
}

void tst_BundleIcons::databaseReadsOnlyItsFile() {
    // Only database1.png and the mask files exist. database1 reads database.png, so it answers
    // null.
    writeIcon(mResources, "database1.png", 5);
    writeMask(mResources, "databaseMask.png", {{0}});
    writeMask(mResources, "database1Mask.png", {{0}});
    QVERIFY(BundleIcons::database1().isNull());
    writeIcon(mResources, "database.png", 16, 16);
    // A width of 16 shows that database.png was the file read.
    QCOMPARE(BundleIcons::database1().width(), 16);
}

void tst_BundleIcons::maskAloneLeavesIconUnread() {
    writeMask(mResources, "helpMask.png", {{0, 255}});
    // Loading the mask on its own must not make the missing help.png count as read.
    QVERIFY(!BundleIcons::helpMask().isNull());
    // help.png was not there and was not read: it loads, masked, once it is.
    writeIcon(mResources, "help.png", 2, 1);
    QCOMPARE(alphaRow(BundleIcons::help(), 0), (QList<int>{255, 0}));
}

void tst_BundleIcons::shippedIcons_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    // The folder and database pictures are 16 pixels square; all the others are 32.
    QTest::newRow("folder") << "folder.png" << 16;
    QTest::newRow("database") << "database.png" << 16;
    for (const char* name :
         {"servers", "scripts", "speaker", "zoom_in", "savefile", "help", "support", "printer"})
        QTest::newRow(name) << QString(name) + ".png" << 32;
}

// Every drawn icon: its size, a grey mask of the same size where it has one, and the masked icon
// largely opaque and clear in at least one corner.
void tst_BundleIcons::shippedIcons() {
    QFETCH(QString, file);
    QFETCH(int, size);
    const QImage icon(shipped(file));
    QCOMPARE(icon.size(), QSize(size, size));
    // The folder icon has no mask, so it gets only the size check.
    if (file == "folder.png")
        return;
    // Derives the mask's name from the icon's, for example "help.png" becomes "helpMask.png".
    const QString maskFile = QString(file).replace(".png", "Mask.png");
    const QImage mask(shipped(maskFile));
    QCOMPARE(mask.size(), icon.size());
    QVERIFY(mask.isGrayscale());

    // The shipped pair is copied into Resources so that the accessor loads the icon with its mask
    // applied.
    QFile::copy(shipped(file), mResources + "/" + file);
    QFile::copy(shipped(maskFile), mResources + "/" + maskFile);
    const Icon* entry = nullptr;
    // Looks up the entry whose file matches. database.png belongs to the database1 entry.
    for (const Icon& candidate : kIcons)
        if (file == candidate.file)
            entry = &candidate;
    QVERIFY(entry);
    const QImage masked = entry->accessor().toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(masked.pixel(x, y)) == 255 ? 1 : 0;
    // More than an eighth of the pixels must be opaque; for a 32-pixel icon that is more than 128
    // of 1024.
    QVERIFY(opaque > size * size / 8);
    const int corners[] = {qAlpha(masked.pixel(0, 0)), qAlpha(masked.pixel(size - 1, 0)),
                           qAlpha(masked.pixel(0, size - 1)), qAlpha(masked.pixel(size - 1, size - 1))};
    // At least one corner must be fully clear.
    QVERIFY(*std::min_element(std::begin(corners), std::end(corners)) == 0);
}

VEMO_QT_TEST_MAIN(tst_BundleIcons)
#include "tst_BundleIcons.moc"
