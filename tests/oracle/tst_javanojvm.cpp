// Finding and starting the JVM, on a machine that seems to have no Java. A JVM cannot be started
// twice in one process, so these cases run in a program of their own, before any JVM starts.
#include "OracleStandIn.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "platform/JavaVm.h"
#include "platform/JdbcDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::JavaError;
using platform::JavaVm;
using platform::JdbcDriver;
using Kind = platform::JavaError::Kind;

class TestJavaNoJvm : public QObject {
    Q_OBJECT

    QTemporaryDir mHomes;

  private Q_SLOTS:
    void cleanup() { JavaVm::setJavaHomeCandidates({}); }

    void defaultSearchOrder() {
        const QStringList homes = JavaVm::javaHomeCandidates();
        QVERIFY(homes.contains("/usr/lib/jvm/default-java"));
        QVERIFY(homes.contains("/usr/lib/jvm/java-17-openjdk-amd64"));
        const QString javaHome = qEnvironmentVariable("JAVA_HOME");
        if (!javaHome.isEmpty())
            QCOMPARE(homes.first(), javaHome);
    }

    void noJvm_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("kind");
        QTest::newRow("no Java home at all") << "" << int(Kind::JvmNotFound);
        QTest::newRow("a home without libjvm") << "bin/java" << int(Kind::JvmNotFound);
        QTest::newRow("a libjvm that is no library") << "lib/server/libjvm.so" << int(Kind::JvmStartFailed);
    }
    void noJvm() {
        QFETCH(QString, layout);
        QFETCH(int, kind);
        const QString home = mHomes.filePath(QTest::currentDataTag());
        QDir().mkpath(home);
        if (!layout.isEmpty()) {
            QDir().mkpath(QFileInfo(home + "/" + layout).absolutePath());
            QFile file(home + "/" + layout);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a program");
        }
        JavaVm::setJavaHomeCandidates({home});
        JavaError error;
        QVERIFY(!JavaVm::start(testsupport::OracleStandIn::driverJar(), error));
        QCOMPARE(int(error.kind), kind);
        QVERIFY(error.message.contains(home));
        QVERIFY(!JdbcDriver::load(testsupport::OracleStandIn::driverJar(), "oracle.jdbc.driver.OracleDriver",
                                  error));
        QCOMPARE(int(error.kind), kind);
        QVERIFY(!JavaVm::running());
    }

    // A missing jar is reported before any JVM is looked for.
    void missingJarStartsNoJvm() {
        testsupport::Sandbox sandbox;
        JavaError error;
        QVERIFY(
            !JdbcDriver::load(JdbcDriver::findJar("ojdbc5.jar"), "oracle.jdbc.driver.OracleDriver", error));
        QCOMPARE(error.kind, Kind::JarMissing);
        QVERIFY(!JavaVm::running());
    }

    // Once Java is there again the same process starts its JVM and loads the driver; a Java home
    // without libjvm.so ahead in the search is passed over.
    void jvmFoundAfterwards() {
        const QString emptyHome = mHomes.filePath("empty");
        QDir().mkpath(emptyHome);
        JavaVm::setJavaHomeCandidates(QStringList{emptyHome} + JavaVm::javaHomeCandidates());
        JavaError error;
        auto driver = JdbcDriver::load(testsupport::OracleStandIn::driverJar(),
                                       "oracle.jdbc.driver.OracleDriver", error);
        QVERIFY2(driver, qPrintable(error.message));
        QVERIFY(JavaVm::running());
        QVERIFY(JavaVm::running()->libraryPath().endsWith("/libjvm.so"));
        QVERIFY(!JavaVm::running()->libraryPath().startsWith(emptyHome));
    }
};

VEMO_TEST_MAIN(TestJavaNoJvm)
#include "tst_javanojvm.moc"
