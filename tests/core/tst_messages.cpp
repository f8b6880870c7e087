// The information and warning message boxes: heading, icon, text and the badge on the program's
// icon while each is open.
#include "TestSupport.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/DockBadge.h"

namespace {
// Records the badge that shows while each box is open.
class BadgeWatcher : public testsupport::DialogRecorder {
  public:
    // One badge per message call, in call order, read while the box is being shown.
    QList<platform::Badge> badges;
    void message(platform::MessageIcon icon, const QString& heading, const QString& text) override {
        // Reading the badge before forwarding to the base recorder captures the state during the
        // box, not after it closes.
        badges << platform::currentBadge();
        DialogRecorder::message(icon, heading, text);
    }
};
} // namespace

class TestMessages : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void kinds_data();
    void kinds();
    void twoWarningsInARowRedrawTheBadge();
    void noBadgeOnOtherPlatforms();
};

// Each row picks the warning or information call with the flag; icon and badge are stored as ints,
// and the test casts the recorded enums to int before comparing.
void TestMessages::kinds_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("badge");
    QTest::newRow("information") << false << "Saved ..."
                                 << "INFORMATION:" << int(platform::MessageIcon::Note)
                                 << int(platform::Badge::Note);
    QTest::newRow("warning, several lines")
        << true << "Line one ...\nCode: 1\nMessage: m"
        << "WARNING:" << int(platform::MessageIcon::Caution) << int(platform::Badge::Caution);
    // Empty text still gets the warning heading, the Caution icon and the Caution badge, and is
    // recorded as an empty string.
    QTest::newRow("empty text") << true << ""
                                << "WARNING:" << int(platform::MessageIcon::Caution)
                                << int(platform::Badge::Caution);
}

void TestMessages::kinds() {
    QFETCH(bool, warning);
    QFETCH(QString, text);
    QFETCH(QString, heading);
    QFETCH(int, icon);
    QFETCH(int, badge);
    testsupport::Sandbox box;
    BadgeWatcher watcher;
    if (warning)
        mCodebaseStd::sDisplayWarningMessage(text);
    else
        mCodebaseStd::sDisplayInformationMessage(text);
    QCOMPARE(watcher.entries.size(), 1);
    QCOMPARE(watcher.entries[0].heading, heading);
    QCOMPARE(watcher.entries[0].text, text);
    QCOMPARE(int(watcher.entries[0].icon), icon);
    // The badge seen while the box was open must match the row, and the next check requires it to
    // be cleared back to None once the call returns.
    QCOMPARE(int(watcher.badges[0]), badge);
    QCOMPARE(platform::currentBadge(), platform::Badge::None);
}

void TestMessages::twoWarningsInARowRedrawTheBadge() {
    testsupport::Sandbox box;
    BadgeWatcher watcher;
    mCodebaseStd::sDisplayWarningMessage("first");
    // The badge is already None between the calls, so the second warning must set Caution again
    // rather than find it still set.
    QCOMPARE(platform::currentBadge(), platform::Badge::None);
    mCodebaseStd::sDisplayWarningMessage("second");
    QCOMPARE(watcher.badges, (QList<platform::Badge>{platform::Badge::Caution, platform::Badge::Caution}));
    QCOMPARE(watcher.messages(), QStringList({"first", "second"}));
}

void TestMessages::noBadgeOnOtherPlatforms() {
    testsupport::Sandbox box;
    BadgeWatcher watcher;
    // With the platform set to "L", the warning is still recorded, but the badge seen while it is
    // open is None.
    mCodeBaseGlv::SETpPlatform("L");
    mCodebaseStd::sDisplayWarningMessage("x");
    QCOMPARE(watcher.badges, QList<platform::Badge>{platform::Badge::None});
}

VEMO_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
