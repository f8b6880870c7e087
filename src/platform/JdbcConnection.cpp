/*
 * Wraps one java.sql.Connection held as a JNI global reference. Each method runs its JNI calls
 * through jdbcjni::call, which receives mError and the resolved method ids, and returns that
 * call's outcome. Statements are made as shared JdbcStatement objects that keep this connection
 * alive through shared_from_this(), so the connection must already be owned by a std::shared_ptr
 * before any statement is made. query() and update() make a statement, bind the arguments and run
 * it inside running(), which publishes the statement under mRunningLock so that cancelRunning() on
 * another thread can reach it. mClosed records a local close() or abandon() so that the destructor
 * does not close again.
 */
#include "platform/JdbcConnection.h"

#include "platform/BackgroundCall.h"
#include "platform/JdbcJni.h"
#include "platform/JdbcResultSet.h"
#include "platform/JdbcStatement.h"

namespace platform {

JdbcConnection::JdbcConnection(JniGlobalRef connection, QString url)
    : mConnection(std::move(connection)), mUrl(std::move(url)) {}

// Closes only when neither close() nor abandon() has run; after abandon() a close would let the
// driver commit the open work.
JdbcConnection::~JdbcConnection() {
    if (!mClosed)
        close();
}

bool JdbcConnection::setAutoCommit(bool on) {
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mConnection.get(), ids.connSetAutoCommit, on ? JNI_TRUE : JNI_FALSE);
    });
}

bool JdbcConnection::autoCommit() {
    // Starts false so that a failed call yields false rather than an uninitialised value.
    bool on = false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        on = env->CallBooleanMethod(mConnection.get(), ids.connGetAutoCommit) == JNI_TRUE;
    });
    // Once Java has thrown, the returned boolean is not to be relied on, so an error forces false.
    return on && !mError;
}

bool JdbcConnection::commit() {
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mConnection.get(), ids.connCommit);
    });
}

bool JdbcConnection::rollback() {
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mConnection.get(), ids.connRollback);
    });
}

bool JdbcConnection::close() {
    // Set before the call, so that even a close the driver refuses is not retried by the
    // destructor.
    mClosed = true;
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mConnection.get(), ids.connClose);
    });
}

bool JdbcConnection::abandon() {
    // Never closed from here on, not even by the destructor.
    mClosed = true;
    // Each lookup runs only when the one before it succeeded; a failed FindClass or GetMethodID
    // leaves its Java error pending, and the lambda then makes no further JNI call.
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids&) {
        // Looked up here: a driver older than the method answers with an error, not a missing id.
        jclass connection = env->FindClass("java/sql/Connection");
        jclass pool = connection ? env->FindClass("java/util/concurrent/ForkJoinPool") : nullptr;
        jmethodID common =
            pool ? env->GetStaticMethodID(pool, "commonPool", "()Ljava/util/concurrent/ForkJoinPool;")
                 : nullptr;
        jmethodID abort =
            common ? env->GetMethodID(connection, "abort", "(Ljava/util/concurrent/Executor;)V") : nullptr;
        // The common ForkJoinPool serves as the Executor that abort takes.
        jobject executor = abort ? env->CallStaticObjectMethod(pool, common) : nullptr;
        // Calling into Java with an exception pending is not allowed, so commonPool() must have
        // returned cleanly.
        if (executor && !env->ExceptionCheck())
            env->CallVoidMethod(mConnection.get(), abort, executor);
    });
}

bool JdbcConnection::isClosed() {
    bool closed = mClosed;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        // When mClosed is already true the || skips the driver call entirely; a failed call leaves
        // `closed` as mClosed.
        closed = closed || env->CallBooleanMethod(mConnection.get(), ids.connIsClosed) == JNI_TRUE;
    });
    return closed;
}

std::shared_ptr<JdbcStatement> JdbcConnection::createStatement() {
    std::shared_ptr<JdbcStatement> statement;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject s = env->CallObjectMethod(mConnection.get(), ids.connCreateStatement);
        // The local reference `s` is wrapped in a global reference owned by the statement; the
        // last argument is true only for prepared statements.
        if (!env->ExceptionCheck() && s)
            statement = std::make_shared<JdbcStatement>(shared_from_this(), JniGlobalRef(env, s), false);
    });
    return statement;
}

std::shared_ptr<JdbcStatement> JdbcConnection::createStatement(ResultSetType type, Concurrency concurrency) {
    std::shared_ptr<JdbcStatement> statement;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        // The enums carry java.sql.ResultSet's constants directly, so ForwardOnly and ReadOnly go
        // to Java as 1003 and 1007.
        jobject s = env->CallObjectMethod(mConnection.get(), ids.connCreateStatementTyped,
                                          static_cast<jint>(type), static_cast<jint>(concurrency));
        if (!env->ExceptionCheck() && s)
            statement = std::make_shared<JdbcStatement>(shared_from_this(), JniGlobalRef(env, s), false);
    });
    return statement;
}

std::shared_ptr<JdbcStatement> JdbcConnection::prepareStatement(const QString& sql, ResultSetType type,
                                                                Concurrency concurrency) {
    std::shared_ptr<JdbcStatement> statement;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jstring text = JavaVm::toJString(env, sql);
        jobject s = env->CallObjectMethod(mConnection.get(), ids.connPrepareStatement, text,
                                          static_cast<jint>(type), static_cast<jint>(concurrency));
        if (!env->ExceptionCheck() && s)
            statement = std::make_shared<JdbcStatement>(shared_from_this(), JniGlobalRef(env, s), true);
    });
    return statement;
}

// The lock is held only to set and reset mRunning, never during run(), so cancelRunning() can take
// it while the statement executes.
template <class Run> auto JdbcConnection::running(const std::shared_ptr<JdbcStatement>& statement, Run run) {
    {
        std::lock_guard<std::mutex> lock(mRunningLock);
        mRunning = statement;
    }
    auto result = run();
    std::lock_guard<std::mutex> lock(mRunningLock);
    mRunning.reset();
    return result;
}

void JdbcConnection::cancelRunning() {
    // Copies the pointer under the lock and calls cancel() outside it, so the statement stays
    // alive even if running() resets mRunning meanwhile, and a slow cancel never blocks that
    // reset.
    std::shared_ptr<JdbcStatement> statement;
    {
        std::lock_guard<std::mutex> lock(mRunningLock);
        statement = mRunning;
    }
    if (statement)
        statement->cancel();
}

std::unique_ptr<JdbcResultSet> JdbcConnection::query(const QString& sql, const QStringList& binds,
                                                     const std::function<void()>& waiting) {
    // Read once, from the front: a scrollable result set makes the driver keep every row itself.
    const auto type = ResultSetType::ForwardOnly;
    const auto concurrency = Concurrency::ReadOnly;
    // With `waiting`, run() executes through runInBackground while `waiting` is called on this
    // thread; `rows` is captured by reference and filled there.
    const auto execute = [&waiting](const std::function<std::unique_ptr<JdbcResultSet>()>& run) {
        std::unique_ptr<JdbcResultSet> rows;
        if (waiting)
            runInBackground([&] { rows = run(); }, waiting);
        else
            rows = run();
        return rows;
    };
    if (binds.isEmpty()) {
        auto statement = createStatement(type, concurrency);
        if (!statement)
            return nullptr;
        auto rows = running(statement, [&] { return execute([&] { return statement->executeQuery(sql); }); });
        // The failure happened on the statement, so its error is copied to the connection's.
        if (!rows)
            mError = statement->error();
        return rows;
    }
    auto statement = prepareStatement(sql, type, concurrency);
    if (!statement)
        return nullptr;
    // JDBC parameters count from 1: binds[0] goes to the first ?, binds[1] to the second.
    for (int i = 0; i < binds.size(); ++i) {
        if (!statement->setString(i + 1, binds[i])) {
            mError = statement->error();
            return nullptr;
        }
    }
    auto rows = running(statement, [&] { return execute([&] { return statement->executeQuery(); }); });
    if (!rows)
        mError = statement->error();
    return rows;
}

int JdbcConnection::update(const QString& sql, const QStringList& binds) {
    if (binds.isEmpty()) {
        auto statement = createStatement();
        if (!statement)
            return -1;
        const int count = running(statement, [&] { return statement->executeUpdate(sql); });
        // Copied whether or not the update failed, so error() reflects this update's statement.
        mError = statement->error();
        return count;
    }
    auto statement = prepareStatement(sql);
    if (!statement)
        return -1;
    for (int i = 0; i < binds.size(); ++i) {
        if (!statement->setString(i + 1, binds[i])) {
            mError = statement->error();
            return -1;
        }
    }
    const int count = running(statement, [&] { return statement->executeUpdate(); });
    mError = statement->error();
    return count;
}

} // namespace platform
