// The check a 64-bit size or position passes before it goes to a call that counts in int.
#include "TestMain.h"

#include "platform/IntRange.h"

#include <limits>

using platform::fIntIfFits;

class TestIntRange : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void fitsWithinTheIntRange_data();
    void fitsWithinTheIntRange();
};

void TestIntRange::fitsWithinTheIntRange_data() {
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("fits");
    QTest::newRow("zero") << qint64(0) << true;
    QTest::newRow("minus one") << qint64(-1) << true;
    QTest::newRow("largest int") << intMax << true;
    QTest::newRow("one past the largest int") << intMax + 1 << false;
    QTest::newRow("smallest int") << intMin << true;
    QTest::newRow("one below the smallest int") << intMin - 1 << false;
    // Values a plain cast would turn into small, harmless-looking ones.
    QTest::newRow("4 GiB") << (qint64(1) << 32) << false;
    QTest::newRow("4 GiB and 5") << (qint64(1) << 32) + 5 << false;
    QTest::newRow("largest 64-bit") << std::numeric_limits<qint64>::max() << false;
}

void TestIntRange::fitsWithinTheIntRange() {
    QFETCH(qint64, value);
    QFETCH(bool, fits);
    const std::optional<int> result = fIntIfFits(value);
    QCOMPARE(result.has_value(), fits);
    if (fits)
        QCOMPARE(qint64(*result), value);
}

VEMO_QT_TEST_MAIN(TestIntRange)
#include "tst_intrange.moc"
