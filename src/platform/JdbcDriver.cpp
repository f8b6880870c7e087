/*
 * Loads a JDBC driver class from a jar into the process's Java VM and opens connections with it.
 * load() checks that the file exists before starting the VM, starts the VM, opens the jar as a
 * zip, gets a class loader for it from javajars, makes the class reflectively and checks that it
 * is a java.sql.Driver, then loads the row-block helper. Each step that fails rewrites the error's
 * kind and message to name that step. connect() builds a java.util.Properties holding user and
 * password and wraps the java.sql.Connection the driver returns.
 */
#include "platform/JdbcDriver.h"

#include "platform/AppFolders.h"
#include "platform/JavaJars.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcJni.h"
#include "platform/JdbcRowBlocks.h"

#include <QFileInfo>

namespace platform {
namespace {

// An error raised by the bridge rather than by Java: code stays 0, sqlState and className stay
// empty.
JavaError failure(JavaError::Kind kind, const QString& message) {
    JavaError error;
    error.kind = kind;
    error.message = message;
    return error;
}

jstring javaText(JNIEnv* env, const QString& text) {
    return javajars::text(env, text);
}

// Opens the jar once as a zip, so that a damaged file is named as such rather than as a class
// that cannot be found. Returns false with the exception pending.
bool checkJar(JNIEnv* env, const QString& path) {
    // Only opening matters: the JarFile constructor fails on a file that is not a zip, and the
    // file is then closed at once.
    jclass jarClass = env->FindClass("java/util/jar/JarFile");
    jobject jar = env->NewObject(jarClass, env->GetMethodID(jarClass, "<init>", "(Ljava/lang/String;)V"),
                                 javaText(env, path));
    if (env->ExceptionCheck())
        return false;
    env->CallVoidMethod(jar, env->GetMethodID(jarClass, "close", "()V"));
    return !env->ExceptionCheck();
}

// Class.forName(name, true, loader), then its no-argument constructor. Returns the driver object,
// or nullptr with the exception pending or `error` filled.
jobject newDriver(JNIEnv* env, jobject loader, const QString& className, const QString& jarPath,
                  JavaError& error) {
    // Passing true initialises the class, so its static initialisers run here and a failure in
    // them surfaces from forName.
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName = env->GetStaticMethodID(
        classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    jobject cls =
        env->CallStaticObjectMethod(classClass, forName, javaText(env, className), JNI_TRUE, loader);
    if (env->ExceptionCheck()) {
        JavaVm::takeException(env, error);
        // Only a missing class becomes DriverClassMissing; any other exception keeps the kind
        // JavaException, with the class name put before its message.
        if (error.className == "java.lang.ClassNotFoundException") {
            error.kind = JavaError::Kind::DriverClassMissing;
            error.message = QString("The driver class %1 is not in %2").arg(className, jarPath);
        } else {
            error.message =
                QString("The driver class %1 could not be loaded: %2").arg(className, error.message);
        }
        return nullptr;
    }
    // An empty Class array selects the no-argument constructor; a class without one throws, and
    // that exception is left pending for load() to take.
    jobject constructor =
        env->CallObjectMethod(cls,
                              env->GetMethodID(classClass, "getDeclaredConstructor",
                                               "([Ljava/lang/Class;)Ljava/lang/reflect/Constructor;"),
                              env->NewObjectArray(0, classClass, nullptr));
    if (env->ExceptionCheck())
        return nullptr;
    jclass objectClass = env->FindClass("java/lang/Object");
    jobject driver =
        env->CallObjectMethod(constructor,
                              env->GetMethodID(env->FindClass("java/lang/reflect/Constructor"), "newInstance",
                                               "([Ljava/lang/Object;)Ljava/lang/Object;"),
                              env->NewObjectArray(0, objectClass, nullptr));
    if (env->ExceptionCheck())
        return nullptr;
    if (!env->IsInstanceOf(driver, env->FindClass("java/sql/Driver"))) {
        error = failure(JavaError::Kind::DriverClassMissing,
                        QString("The class %1 in %2 is not a JDBC driver").arg(className, jarPath));
        return nullptr;
    }
    return driver;
}

} // namespace

// Data folder first, so a jar placed there wins over the one shipped beside the program.
QStringList JdbcDriver::jarCandidates(const QString& fileName) {
    return {dataFile(fileName), programFile(fileName)};
}

QString JdbcDriver::findJar(const QString& fileName) {
    for (const QString& path : jarCandidates(fileName)) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::unique_ptr<JdbcDriver> JdbcDriver::load(const QString& jarPath, const QString& className,
                                             JavaError& error) {
    error.clear();
    // Checked before JavaVm::start, so a missing jar starts no VM.
    if (jarPath.isEmpty() || !QFileInfo(jarPath).isFile()) {
        error = failure(JavaError::Kind::JarMissing,
                        jarPath.isEmpty() ? QString("The driver jar was not found")
                                          : QString("The driver jar %1 was not found").arg(jarPath));
        return nullptr;
    }
    // An absolute path, so that the class path and the class loader name the same file whatever
    // the working directory.
    const QString jar = QFileInfo(jarPath).absoluteFilePath();
    // Once a VM runs, start() ignores this class path; the driver's classes still come from the
    // jar's own loader below.
    JavaVm* vm = JavaVm::start(jar, error);
    if (!vm)
        return nullptr;
    JNIEnv* env = jdbcjni::currentEnv(error);
    if (!env)
        return nullptr;
    // Pops every local reference made below on each return; the driver survives only through the
    // global reference taken at the end.
    JniLocalFrame frame(env);
    if (!checkJar(env, jar)) {
        JavaVm::takeException(env, error);
        error.kind = JavaError::Kind::JarUnreadable;
        error.message = QString("The driver jar %1 is not a readable jar file: %2").arg(jar, error.message);
        return nullptr;
    }
    jobject loader = javajars::loader(env, jar);
    jobject driver = loader ? newDriver(env, loader, className, jar, error) : nullptr;
    if (!driver) {
        // Only an exception still pending is taken here: a ClassNotFoundException already taken in
        // newDriver makes this return false, so its DriverClassMissing text stays as it was.
        if (JavaVm::takeException(env, error))
            error.message =
                QString("The driver class %1 could not be made: %2").arg(className, error.message);
        return nullptr;
    }
    JdbcRowBlocks::load(env);
    // The global reference is taken before `frame` pops the local `driver`.
    return std::unique_ptr<JdbcDriver>(new JdbcDriver(JniGlobalRef(env, driver), jar, className));
}

JdbcDriver::JdbcDriver(JniGlobalRef driver, QString jarPath, QString className)
    : mDriver(std::move(driver)), mJarPath(std::move(jarPath)), mClassName(std::move(className)) {}

JdbcDriver::~JdbcDriver() = default;

std::shared_ptr<JdbcConnection> JdbcDriver::connect(const QString& url, const QString& user,
                                                    const QString& password) {
    std::shared_ptr<JdbcConnection> connection;
    const bool ok = jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject properties = env->NewObject(ids.properties, ids.propertiesNew);
        env->CallObjectMethod(properties, ids.propertiesSet, javaText(env, "user"), javaText(env, user));
        env->CallObjectMethod(properties, ids.propertiesSet, javaText(env, "password"),
                              javaText(env, password));
        jobject conn =
            env->CallObjectMethod(mDriver.get(), ids.driverConnect, javaText(env, url), properties);
        // A null connection with nothing thrown means the driver did not take the URL as its own.
        if (!env->ExceptionCheck() && conn)
            connection = std::make_shared<JdbcConnection>(JniGlobalRef(env, conn), url);
    });
    // `ok` false means Java threw, and that exception stays in mError; only the silent null
    // becomes UrlNotAccepted.
    if (ok && !connection)
        mError = failure(JavaError::Kind::UrlNotAccepted,
                         QString("The driver %1 gave no connection for %2").arg(mClassName, url));
    return connection;
}

} // namespace platform
