#pragma once

#include "platform/JavaVm.h"

#include <QString>

#include <memory>

// One JDBC statement (java.sql.Statement or PreparedStatement), made by a JdbcConnection.
//
// A plain statement runs SQL texts given to its execute calls; a prepared statement runs the text
// it was prepared with, after its ? parameters are bound with setString. Failures: see
// JdbcConnection (error() holds the Java exception's code and message).
//
// Lifetime: the statement holds its connection; each result set it makes holds the statement, so
// the Java statement is closed when the last of them goes (or by close()).
namespace platform {

class JdbcConnection;
class JdbcResultSet;

class JdbcStatement : public std::enable_shared_from_this<JdbcStatement> {
  public:
    JdbcStatement(std::shared_ptr<JdbcConnection> connection, JniGlobalRef statement, bool prepared);
    ~JdbcStatement();
    JdbcStatement(const JdbcStatement&) = delete;
    JdbcStatement& operator=(const JdbcStatement&) = delete;

    // Plain statements. executeUpdate returns the update count, or -1 on failure; execute returns
    // whether the first result is a result set (then take it with resultSet()), false on failure.
    std::unique_ptr<JdbcResultSet> executeQuery(const QString& sql);
    int executeUpdate(const QString& sql);
    bool execute(const QString& sql);

    // Prepared statements: parameter indexes are 1-based; a null QString binds SQL NULL.
    bool setString(int index, const QString& value);
    std::unique_ptr<JdbcResultSet> executeQuery();
    int executeUpdate();
    bool execute();

    // The current result set after execute(), or nullptr when there is none.
    std::unique_ptr<JdbcResultSet> resultSet();
    // The current update count after execute(); -1 when the result is a result set or none.
    int updateCount();

    bool close();
    // From any thread while the statement runs on another: Statement.cancel(). Its own failure is
    // of no interest (the statement may just have ended), so error() is left alone.
    void cancel();

    const JavaError& error() const { return mError; }
    const std::shared_ptr<JdbcConnection>& connection() const { return mConnection; }

  private:
    std::unique_ptr<JdbcResultSet> wrapResultSet(JNIEnv* env, jobject resultSet);
    bool requirePrepared(bool prepared);

    std::shared_ptr<JdbcConnection> mConnection;
    JniGlobalRef mStatement;
    bool mPrepared;
    bool mClosed = false;
    JavaError mError;
};

} // namespace platform
