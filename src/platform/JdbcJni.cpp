/*
 * Resolves, once per process, the JNI class and method ids of the java.sql and
 * java.util.Properties types the bridge calls, and gives the current thread's JNI environment.
 * Ids::get checks an atomic flag without a lock, then again under gMutex before resolving, so gIds
 * is filled on one thread and then only read. The classes are held by global references that are
 * never deleted, so the ids stay valid for the life of the VM.
 */
#include "platform/JdbcJni.h"

#include <atomic>
#include <mutex>

namespace platform::jdbcjni {
namespace {

// Written only under gMutex and before gResolved is set; other threads read it only after seeing
// gResolved true.
Ids gIds;
std::atomic<bool> gResolved{false}; // checked at every bridge call, so without a lock
std::mutex gMutex;

// Looks every class and method up; false at the first that is missing.
bool resolve(JNIEnv* env, Ids& ids) {
    bool ok = true;
    // Once `ok` is false every later lookup is skipped, so the first failed FindClass or
    // GetMethodID leaves its NoClassDefFoundError or NoSuchMethodError pending for Ids::get to
    // take.
    auto cls = [&](const char* name) -> jclass {
        if (!ok)
            return nullptr;
        jclass local = env->FindClass(name);
        if (!local) {
            ok = false;
            return nullptr;
        }
        auto global = static_cast<jclass>(env->NewGlobalRef(local)); // JDBC classes stay loaded
        // The global reference replaces the local one, so the local is released at once.
        env->DeleteLocalRef(local);
        return global;
    };
    auto method = [&](jclass c, const char* name, const char* signature) -> jmethodID {
        if (!ok)
            return nullptr;
        jmethodID id = env->GetMethodID(c, name, signature);
        ok = id != nullptr;
        return id;
    };
    ids.properties = cls("java/util/Properties");
    ids.propertiesNew = method(ids.properties, "<init>", "()V");
    ids.propertiesSet =
        method(ids.properties, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;");
    ids.driver = cls("java/sql/Driver");
    ids.driverConnect =
        method(ids.driver, "connect", "(Ljava/lang/String;Ljava/util/Properties;)Ljava/sql/Connection;");

    // Only the Properties and Driver classes are kept in ids; the other classes serve just for the
    // method lookups that follow.
    jclass conn = cls("java/sql/Connection");
    ids.connSetAutoCommit = method(conn, "setAutoCommit", "(Z)V");
    ids.connGetAutoCommit = method(conn, "getAutoCommit", "()Z");
    ids.connCommit = method(conn, "commit", "()V");
    ids.connRollback = method(conn, "rollback", "()V");
    ids.connClose = method(conn, "close", "()V");
    ids.connIsClosed = method(conn, "isClosed", "()Z");
    ids.connCreateStatement = method(conn, "createStatement", "()Ljava/sql/Statement;");
    // The two createStatement overloads differ only by signature: the second takes the result set
    // type and concurrency as two ints.
    ids.connCreateStatementTyped = method(conn, "createStatement", "(II)Ljava/sql/Statement;");
    ids.connPrepareStatement =
        method(conn, "prepareStatement", "(Ljava/lang/String;II)Ljava/sql/PreparedStatement;");

    jclass stmt = cls("java/sql/Statement");
    ids.stmtExecuteQuery = method(stmt, "executeQuery", "(Ljava/lang/String;)Ljava/sql/ResultSet;");
    ids.stmtExecuteUpdate = method(stmt, "executeUpdate", "(Ljava/lang/String;)I");
    ids.stmtExecute = method(stmt, "execute", "(Ljava/lang/String;)Z");
    ids.stmtGetResultSet = method(stmt, "getResultSet", "()Ljava/sql/ResultSet;");
    ids.stmtGetUpdateCount = method(stmt, "getUpdateCount", "()I");
    ids.stmtClose = method(stmt, "close", "()V");
    ids.stmtCancel = method(stmt, "cancel", "()V");

    jclass prep = cls("java/sql/PreparedStatement");
    ids.prepSetString = method(prep, "setString", "(ILjava/lang/String;)V");
    ids.prepSetNull = method(prep, "setNull", "(II)V");
    ids.prepExecuteQuery = method(prep, "executeQuery", "()Ljava/sql/ResultSet;");
    ids.prepExecuteUpdate = method(prep, "executeUpdate", "()I");
    ids.prepExecute = method(prep, "execute", "()Z");

    jclass rs = cls("java/sql/ResultSet");
    ids.rsNext = method(rs, "next", "()Z");
    ids.rsGetStringIndex = method(rs, "getString", "(I)Ljava/lang/String;");
    ids.rsGetStringLabel = method(rs, "getString", "(Ljava/lang/String;)Ljava/lang/String;");
    ids.rsWasNull = method(rs, "wasNull", "()Z");
    ids.rsGetMetaData = method(rs, "getMetaData", "()Ljava/sql/ResultSetMetaData;");
    ids.rsGetClob = method(rs, "getClob", "(I)Ljava/sql/Clob;");
    ids.rsGetBytes = method(rs, "getBytes", "(I)[B");
    ids.rsGetBlob = method(rs, "getBlob", "(I)Ljava/sql/Blob;");
    ids.rsFindColumn = method(rs, "findColumn", "(Ljava/lang/String;)I");
    ids.rsClose = method(rs, "close", "()V");

    jclass md = cls("java/sql/ResultSetMetaData");
    ids.mdColumnCount = method(md, "getColumnCount", "()I");
    ids.mdColumnName = method(md, "getColumnName", "(I)Ljava/lang/String;");
    ids.mdColumnLabel = method(md, "getColumnLabel", "(I)Ljava/lang/String;");
    ids.mdColumnTypeName = method(md, "getColumnTypeName", "(I)Ljava/lang/String;");
    ids.mdColumnType = method(md, "getColumnType", "(I)I");

    jclass clob = cls("java/sql/Clob");
    ids.clobLength = method(clob, "length", "()J");
    ids.clobGetSubString = method(clob, "getSubString", "(JI)Ljava/lang/String;");
    ids.clobFree = method(clob, "free", "()V");

    jclass blob = cls("java/sql/Blob");
    ids.blobLength = method(blob, "length", "()J");
    ids.blobGetBytes = method(blob, "getBytes", "(JI)[B");
    ids.blobFree = method(blob, "free", "()V");
    return ok;
}

} // namespace

const Ids* Ids::get(JNIEnv* env, JavaError& error) {
    // The acquire load pairs with the release store below, so a thread that sees true also sees
    // every id in gIds.
    if (gResolved.load(std::memory_order_acquire))
        return &gIds;
    std::lock_guard lock(gMutex);
    // Checked again under the lock: another thread may have finished resolving while this one
    // waited.
    if (gResolved.load())
        return &gIds;
    JniLocalFrame frame(env);
    // On failure gResolved stays false, so the next call resolves again from the start.
    if (!resolve(env, gIds)) {
        JavaVm::takeException(env, error);
        error.kind = JavaError::Kind::JvmStartFailed;
        error.message = "The Java runtime has no JDBC classes (java.sql): " + error.message;
        return nullptr;
    }
    gResolved.store(true, std::memory_order_release);
    return &gIds;
}

// Fills only kind and message; the other fields of `error` keep what they held.
JNIEnv* currentEnv(JavaError& error) {
    JavaVm* vm = JavaVm::running();
    JNIEnv* env = vm ? vm->env() : nullptr;
    if (!env) {
        error.kind = JavaError::Kind::JvmNotFound;
        error.message = "No Java virtual machine is running in this program";
    }
    return env;
}

} // namespace platform::jdbcjni
