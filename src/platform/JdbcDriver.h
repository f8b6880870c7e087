#pragma once

#include "platform/JavaVm.h"

#include <QString>

#include <memory>

// A JDBC driver loaded by class name from a jar file, in the process's one Java VM.
//
// Usage, as an Oracle session opens:
//   const QString jar = platform::JdbcDriver::findJar("ojdbc5.jar"); // empty: not found
//   platform::JavaError error;
//   auto driver = platform::JdbcDriver::load(jar, "oracle.jdbc.driver.OracleDriver", error);
//   auto connection = driver ? driver->connect(url, user, password) : nullptr;
//   // connection == nullptr: driver->error() tells why (kind JavaException: Java threw, with the
//   // server's error code; kind UrlNotAccepted: the driver gave no connection and threw nothing)
//
// The first load starts the VM with the jar on its class path. Each jar is read through a class
// loader of its own (reused while the file stays unchanged), so a replaced or moved jar is read
// afresh and the driver's classes always come from the jar given.
namespace platform {

class JdbcConnection;

class JdbcDriver {
  public:
    // The jar of that file name in the data folder, else in the program folder; empty when it is
    // in neither.
    static QString findJar(const QString& fileName);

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
