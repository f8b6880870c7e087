#pragma once

#include "platform/JavaVm.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

// One JDBC connection (java.sql.Connection), made by JdbcDriver::connect.
//
// Every operation clears error() first and, when Java throws, returns a failure value and leaves
// the exception in error(): kind JavaException, code = SQLException.getErrorCode() (the server's
// error number, such as 942), message = its getMessage(). Operations on a closed connection are
// passed to the driver, which refuses them with its own error.
//
// Lifetime: statements and result sets hold the connection (shared ownership); the Java connection
// is closed by close() or, at the latest, when the last holder lets it go.
namespace platform {

class JdbcStatement;
class JdbcResultSet;

class JdbcConnection : public std::enable_shared_from_this<JdbcConnection> {
  public:
    // java.sql.ResultSet's TYPE_ and CONCUR_ constants.
    enum class ResultSetType { ForwardOnly = 1003, ScrollInsensitive = 1004, ScrollSensitive = 1005 };
    enum class Concurrency { ReadOnly = 1007, Updatable = 1008 };

    JdbcConnection(JniGlobalRef connection, QString url);
    ~JdbcConnection();
    JdbcConnection(const JdbcConnection&) = delete;
    JdbcConnection& operator=(const JdbcConnection&) = delete;

    bool setAutoCommit(bool on);
    // The driver's answer; false also when the call fails (see error()).
    bool autoCommit();
    bool commit();
    bool rollback();
    // Closes the Java connection; the object stays, and its later calls fail in the driver.
    bool close();
    // Lets the Java connection go without the driver's close, which commits open work: the driver's
    // abort where it has one (the server then ends the session, rolling back), else the connection
    // is left as it is, unclosed, to end with the process. The object's later calls fail. False when
    // the driver has no abort, or refused it.
    bool abandon();
    // True after close() or when the driver reports the connection closed.
    bool isClosed();

    // createStatement() with the driver's default type and concurrency; nullptr on failure.
    std::shared_ptr<JdbcStatement> createStatement();
    // createStatement(type, concurrency); nullptr on failure.
    std::shared_ptr<JdbcStatement> createStatement(ResultSetType type, Concurrency concurrency);
    // prepareStatement(sql, type, concurrency): bind its ? parameters with JdbcStatement::setString.
    std::shared_ptr<JdbcStatement> prepareStatement(const QString& sql,
                                                    ResultSetType type = ResultSetType::ForwardOnly,
                                                    Concurrency concurrency = Concurrency::ReadOnly);

    // A query in one call: with no binds a plain statement runs the text as it is; with binds a
    // prepared statement binds them as strings to its ? parameters in order. The result set is
    // forward-only and read-only, so that the driver hands its rows on as they are read and keeps
    // none of its own; it keeps its statement alive. nullptr on failure.
    // With `waiting`, the query's execution (the server's work) runs on a thread of its own while
    // `waiting` is called on this one about every 10 ms; only the new statement is touched there.
    std::unique_ptr<JdbcResultSet> query(const QString& sql, const QStringList& binds = {},
                                         const std::function<void()>& waiting = {});
    // A statement that returns no rows, in one call, on a statement of the driver's default kind
    // (prepared when there are binds). Returns the update count, or -1 on failure.
    int update(const QString& sql, const QStringList& binds = {});

    // From any thread: asks the driver to cancel the statement that query() or update() is running
    // now (Statement.cancel()); nothing when none runs.
    void cancelRunning();

    const JavaError& error() const { return mError; }
    const QString& url() const { return mUrl; }
    // The java.sql.Connection itself, for Java code of our own that reads over it (the benchmarks'
    // baseline loop).
    jobject javaObject() const { return mConnection.get(); }

  private:
    // Runs a statement's execution with the statement known to cancelRunning().
    template <class Run> auto running(const std::shared_ptr<JdbcStatement>& statement, Run run);

    JniGlobalRef mConnection;
    std::mutex mRunningLock;
    std::shared_ptr<JdbcStatement> mRunning; // guarded by mRunningLock
    QString mUrl;
    JavaError mError;
    bool mClosed = false;
};

} // namespace platform
