// How a database's refusal is worded in the program's messages.
#include "TestSupport.h"

#include "core/ErrorReport.h"
#include "core/Vemo.h"

class TestErrorReport : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The code and the message go on two labelled lines, the message kept as given.
    void codeAndMessage() {
        QCOMPARE(ErrorReport::fCodeAndMessage(14, "no file"), QString("Code: 14\nMessage: no file"));
    }

    // The reason line names the code exactly once and stays on one line.
    void reasonLine_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        // The message already begins with a code whose digits are this one (01017 for 1017), so no
        // prefix is added and only the trailing newline is dropped.
        QTest::newRow("server message that starts with its code")
            << 1017 << "ORA-01017: invalid username/password; logon denied\n"
            << "ORA-01017: invalid username/password; logon denied";
        QTest::newRow("driver message without its code")
            << 17002 << "IO Error: The Network Adapter could not establish the connection"
            << "Error 17002: IO Error: The Network Adapter could not establish the connection";
        // Code 604 is not the ORA-01653 the message begins with, so "Error 604: " is still put in
        // front.
        QTest::newRow("message naming another code") << 604 << "ORA-01653: unable to extend table"
                                                     << "Error 604: ORA-01653: unable to extend table";
        QTest::newRow("engine message") << 14 << "unable to open database file"
                                        << "Error 14: unable to open database file";
        // A newline and the spaces after it become one space, and the trailing newline goes:
        // "table or view\n  does not exist\n" reads "table or view does not exist".
        QTest::newRow("lines joined") << 942 << "ORA-00942: table or view\n  does not exist\n"
                                      << "ORA-00942: table or view does not exist";
        // An empty message leaves the code alone, code 0 leaves the message alone, and both empty
        // give an empty line.
        QTest::newRow("code only") << 5 << ""
                                   << "Error 5";
        QTest::newRow("message only") << 0 << "refused"
                                      << "refused";
        QTest::newRow("nothing") << 0 << ""
                                 << "";
    }
    void reasonLine() {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, line);
        QCOMPARE(ErrorReport::fReasonLine(code, message), line);
    }
};

VEMO_TEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
