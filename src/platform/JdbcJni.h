#pragma once

#include "platform/JavaVm.h"

// The JDBC classes and methods the bridge calls, looked up once per process, and the one way the
// bridge calls into Java: inside a local frame, with a Java exception turned into a JavaError.
namespace platform::jdbcjni {

struct Ids {
    jclass properties;
    jmethodID propertiesNew, propertiesSet;
    jclass driver;
    jmethodID driverConnect;
    jmethodID connSetAutoCommit, connGetAutoCommit, connCommit, connRollback, connClose, connIsClosed;
    jmethodID connCreateStatement, connCreateStatementTyped, connPrepareStatement;
    jmethodID stmtExecuteQuery, stmtExecuteUpdate, stmtExecute, stmtGetResultSet, stmtGetUpdateCount,
        stmtClose, stmtCancel;
    jmethodID prepSetString, prepSetNull, prepExecuteQuery, prepExecuteUpdate, prepExecute;
    jmethodID rsNext, rsGetStringIndex, rsGetStringLabel, rsWasNull, rsGetMetaData, rsGetClob, rsGetBytes,
        rsGetBlob, rsFindColumn, rsClose;
    jmethodID mdColumnCount, mdColumnName, mdColumnLabel, mdColumnTypeName, mdColumnType;
    jmethodID clobLength, clobGetSubString, clobFree;
    jmethodID blobLength, blobGetBytes, blobFree;

    // nullptr, with `error` filled, when the classes cannot be found (no JDBC in the runtime).
    static const Ids* get(JNIEnv* env, JavaError& error);
};

// The calling thread's environment of the running VM, or nullptr with `error` filled.
JNIEnv* currentEnv(JavaError& error);

// Runs body(env, ids) inside a local frame. Returns false, with `error` filled, when no VM runs or
// when Java threw; a body making several calls checks env->ExceptionCheck() between them.
template <class Body> bool call(JavaError& error, Body&& body) {
    error.clear();
    JNIEnv* env = currentEnv(error);
    if (!env)
        return false;
    const Ids* ids = Ids::get(env, error);
    if (!ids)
        return false;
    JniLocalFrame frame(env);
    body(env, *ids);
    return !JavaVm::takeException(env, error);
}

} // namespace platform::jdbcjni
