#pragma once

#include "platform/JavaVm.h"

#include <QString>
#include <QStringList>

#include <memory>

// A JDBC driver loaded by class name from a jar file, in the process's one Java VM.
//
// The bridge, as the Oracle session uses it (all calls on the session's thread):
//   open      const QString jar = JdbcDriver::findJar("ojdbc5.jar");    // empty: in neither folder
//             auto driver = JdbcDriver::load(jar, "oracle.jdbc.driver.OracleDriver", error);
//             // nullptr: error.kind JarMissing (no VM started), JvmNotFound, JvmStartFailed,
//             // JarUnreadable, DriverClassMissing or JavaException; error.message says which
//             auto connection = driver->connect(url, user, password);
//             // nullptr and driver->error().kind == JavaException: Java threw (wrong logon,
//             //   server unreachable, malformed URL), code = the server's or driver's number;
//             // nullptr and kind == UrlNotAccepted: the driver gave no connection, threw nothing
//             connection->setAutoCommit(false);
//   close     connection->close();   // the object stays; later calls fail in the driver
//   statement auto s = connection->createStatement();           // nullptr: connection->error()
//             s->executeUpdate(sql);                            // -1: s->error()
//   query     auto s = connection->createStatement(JdbcConnection::ResultSetType::ForwardOnly,
//                                                  JdbcConnection::Concurrency::ReadOnly);
//             auto rows = s->executeQuery(sql);                 // nullptr: s->error()
//             // rows holds s: the statement lives, and is closed, with the result set
//             // connection->query(sql) does both steps; connection->query(sql, {name}) binds names
//   rows      while (rows->next()) rows->getString("table_name");   // once, from the front
//             rows->columnCount(); rows->columnName(i); rows->getString(i); rows->clobText(1);
//             rows->readRows({1, 2}, 1024, each);  // a block of rows in one call (see JdbcRowBlocks)
//   errors    JavaError::code is SQLException.getErrorCode(), JavaError::message its getMessage().
//
// The first load starts the VM with the jar on its class path. Each jar is read through a class
// loader of its own (reused while the file stays unchanged), so a replaced or moved jar is read
// afresh and the driver's classes always come from the jar given. Each load also loads the
// program's own helper that reads rows in blocks, when its jar is in the program folder
// (JdbcRowBlocks).
namespace platform {

class JdbcConnection;

class JdbcDriver {
  public:
    // The jar of that file name in the data folder, else in the program folder; empty when it is
    // in neither.
    static QString findJar(const QString& fileName);
    // The paths findJar tries, in the order it tries them.
    static QStringList jarCandidates(const QString& fileName);

    // Loads `className` from the jar and makes a driver object of it. nullptr with `error` filled
    // on failure, whose kind is one of: JarMissing (no such file; no VM is started then),
    // JvmNotFound or JvmStartFailed (see JavaVm), JarUnreadable (not a jar), DriverClassMissing
    // (no such class in the jar, or not a java.sql.Driver), JavaException (the class failed to
    // initialise).
    static std::unique_ptr<JdbcDriver> load(const QString& jarPath, const QString& className,
                                            JavaError& error);

    ~JdbcDriver();
    JdbcDriver(const JdbcDriver&) = delete;
    JdbcDriver& operator=(const JdbcDriver&) = delete;

    // Driver.connect(url, {user, password}). No login time-out is set. nullptr on failure, see
    // error(): JavaException (Java threw: code and message of the SQLException) or UrlNotAccepted.
    std::shared_ptr<JdbcConnection> connect(const QString& url, const QString& user, const QString& password);

    const JavaError& error() const { return mError; }
    const QString& className() const { return mClassName; }
    const QString& jarPath() const { return mJarPath; }

  private:
    JdbcDriver(JniGlobalRef driver, QString jarPath, QString className);

    JniGlobalRef mDriver;
    QString mJarPath;
    QString mClassName;
    JavaError mError;
};

} // namespace platform
