/*
 * Wraps one Java Statement or PreparedStatement, held as a global reference, and keeps its
 * connection alive through a shared pointer. The methods for plain SQL text and the
 * prepared-statement methods each check the statement's kind with requirePrepared before calling
 * Java. Any Java failure lands in mError. Result sets come out of wrapResultSet holding
 * shared_from_this(), so the Java statement is closed only after its last result set is gone, and
 * the destructor closes it if close() was not called.
 */
#include "platform/JdbcStatement.h"

#include "platform/JdbcConnection.h"
#include "platform/JdbcJni.h"
#include "platform/JdbcResultSet.h"

namespace platform {

JdbcStatement::JdbcStatement(std::shared_ptr<JdbcConnection> connection, JniGlobalRef statement,
                             bool prepared)
    : mConnection(std::move(connection)), mStatement(std::move(statement)), mPrepared(prepared) {}

// Runs close only when close() has not already run, so the Java close is called once.
JdbcStatement::~JdbcStatement() {
    if (!mClosed)
        close();
}

// A null result set, which JDBC returns when the current result is an update count, gives nullptr.
// shared_from_this() requires this statement to be owned by a shared_ptr.
std::unique_ptr<JdbcResultSet> JdbcStatement::wrapResultSet(JNIEnv* env, jobject resultSet) {
    if (!resultSet)
        return nullptr;
    return std::make_unique<JdbcResultSet>(shared_from_this(), JniGlobalRef(env, resultSet));
}

// A kind mismatch never reaches Java. mError gets a SQLException made here, in the same shape a
// Java failure would have, so callers handle both in one way.
bool JdbcStatement::requirePrepared(bool prepared) {
    if (mPrepared == prepared)
        return true;
    mError.clear();
    mError.kind = JavaError::Kind::JavaException;
    mError.className = "java.sql.SQLException";
    mError.message = prepared ? "This statement is not a prepared statement"
                              : "A prepared statement runs the SQL text it was prepared with";
    return false;
}

std::unique_ptr<JdbcResultSet> JdbcStatement::executeQuery(const QString& sql) {
    std::unique_ptr<JdbcResultSet> rows;
    if (!requirePrepared(false))
        return rows;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject rs =
            env->CallObjectMethod(mStatement.get(), ids.stmtExecuteQuery, JavaVm::toJString(env, sql));
        if (!env->ExceptionCheck())
            rows = wrapResultSet(env, rs);
    });
    return rows;
}

int JdbcStatement::executeUpdate(const QString& sql) {
    int count = -1;
    if (!requirePrepared(false))
        return count;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        count = env->CallIntMethod(mStatement.get(), ids.stmtExecuteUpdate, JavaVm::toJString(env, sql));
    });
    // -1 marks failure, apart from a valid count of 0; error() tells which it was.
    return mError ? -1 : count;
}

bool JdbcStatement::execute(const QString& sql) {
    bool hasRows = false;
    if (!requirePrepared(false))
        return false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        hasRows = env->CallBooleanMethod(mStatement.get(), ids.stmtExecute, JavaVm::toJString(env, sql)) ==
                  JNI_TRUE;
    });
    // False means either an update count or a failure; error() tells the two apart.
    return hasRows && !mError;
}

bool JdbcStatement::setString(int index, const QString& value) {
    if (!requirePrepared(true))
        return false;
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        // A null QString binds SQL NULL with type 12 (VARCHAR), while an empty QString binds an
        // empty string.
        if (value.isNull())
            env->CallVoidMethod(mStatement.get(), ids.prepSetNull, static_cast<jint>(index),
                                jint{12}); // VARCHAR
        else
            env->CallVoidMethod(mStatement.get(), ids.prepSetString, static_cast<jint>(index),
                                JavaVm::toJString(env, value));
    });
}

std::unique_ptr<JdbcResultSet> JdbcStatement::executeQuery() {
    std::unique_ptr<JdbcResultSet> rows;
    if (!requirePrepared(true))
        return rows;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject rs = env->CallObjectMethod(mStatement.get(), ids.prepExecuteQuery);
        if (!env->ExceptionCheck())
            rows = wrapResultSet(env, rs);
    });
    return rows;
}

int JdbcStatement::executeUpdate() {
    int count = -1;
    if (!requirePrepared(true))
        return count;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        count = env->CallIntMethod(mStatement.get(), ids.prepExecuteUpdate);
    });
    return mError ? -1 : count;
}

bool JdbcStatement::execute() {
    bool hasRows = false;
    if (!requirePrepared(true))
        return false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        hasRows = env->CallBooleanMethod(mStatement.get(), ids.prepExecute) == JNI_TRUE;
    });
    return hasRows && !mError;
}

std::unique_ptr<JdbcResultSet> JdbcStatement::resultSet() {
    std::unique_ptr<JdbcResultSet> rows;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject rs = env->CallObjectMethod(mStatement.get(), ids.stmtGetResultSet);
        if (!env->ExceptionCheck())
            rows = wrapResultSet(env, rs);
    });
    return rows;
}

// -1 comes back both on failure and when JDBC reports no more results; error() tells the two
// apart.
int JdbcStatement::updateCount() {
    int count = -1;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        count = env->CallIntMethod(mStatement.get(), ids.stmtGetUpdateCount);
    });
    return mError ? -1 : count;
}

void JdbcStatement::cancel() {
    // The call's own error is thrown away, so a cancel never changes what error() reports.
    JavaError ignored;
    jdbcjni::call(ignored, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mStatement.get(), ids.stmtCancel);
    });
}

bool JdbcStatement::close() {
    // The flag is set before the call, so the destructor does not close again even when this close
    // failed.
    mClosed = true;
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mStatement.get(), ids.stmtClose);
    });
}

} // namespace platform
