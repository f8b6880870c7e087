#include "platform/JdbcDriver.h"

#include "platform/AppFolders.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcJni.h"

#include <QDateTime>
#include <QFileInfo>

#include <map>

namespace platform {
namespace {

// A class loader per jar, kept while the file's size and time stay the same: loading a driver
// again at every connect would otherwise leave one loader (and its jar) behind per connect.
struct LoaderEntry {
    qint64 size = -1;
    QDateTime modified;
    JniGlobalRef loader;
};

std::map<QString, LoaderEntry>& loaderCache() {
    static auto* cache = new std::map<QString, LoaderEntry>; // never destroyed: refs outlive statics
    return *cache;
}

JavaError failure(JavaError::Kind kind, const QString& message) {
    JavaError error;
    error.kind = kind;
    error.message = message;
    return error;
}

jstring javaText(JNIEnv* env, const QString& text) {
    jstring j = JavaVm::toJString(env, text);
    return j ? j : env->NewStringUTF("");
}

// Opens the jar once as a zip, so that a damaged file is named as such rather than as a class
// that cannot be found. Returns false with the exception pending.
bool checkJar(JNIEnv* env, const QString& path) {
    jclass jarClass = env->FindClass("java/util/jar/JarFile");
    jobject jar = env->NewObject(jarClass, env->GetMethodID(jarClass, "<init>", "(Ljava/lang/String;)V"),
                                 javaText(env, path));
    if (env->ExceptionCheck())
        return false;
    env->CallVoidMethod(jar, env->GetMethodID(jarClass, "close", "()V"));
    return !env->ExceptionCheck();
}

// new URLClassLoader(new URL[] {jar}, parent of the system loader): the jar's classes come from
// the jar itself, never from the class path the VM was started with.
jobject newJarLoader(JNIEnv* env, const QString& path) {
    jclass fileClass = env->FindClass("java/io/File");
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  javaText(env, path));
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    if (env->ExceptionCheck())
        return nullptr;
    jobject url = env->CallObjectMethod(
        uri, env->GetMethodID(env->FindClass("java/net/URI"), "toURL", "()Ljava/net/URL;"));
    if (env->ExceptionCheck())
        return nullptr;
    jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jobject system =
        env->CallStaticObjectMethod(loaderClass, env->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                                        "()Ljava/lang/ClassLoader;"));
    if (env->ExceptionCheck())
        return nullptr;
    jobject parent = env->CallObjectMethod(
        system, env->GetMethodID(loaderClass, "getParent", "()Ljava/lang/ClassLoader;"));
    if (env->ExceptionCheck())
        return nullptr;
    jclass urlLoaderClass = env->FindClass("java/net/URLClassLoader");
    return env->NewObject(
        urlLoaderClass,
        env->GetMethodID(urlLoaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V"), urls,
        parent);
}

jobject jarLoader(JNIEnv* env, const QString& path) {
    const QFileInfo info(path);
    LoaderEntry& entry = loaderCache()[info.absoluteFilePath()];
    if (entry.loader && entry.size == info.size() && entry.modified == info.lastModified())
        return entry.loader.get();
    jobject loader = newJarLoader(env, path);
    if (!loader)
        return nullptr;
    entry = LoaderEntry{info.size(), info.lastModified(), JniGlobalRef(env, loader)};
    return loader;
}

// Class.forName(name, true, loader), then its no-argument constructor. Returns the driver object,
// or nullptr with the exception pending or `error` filled.
jobject newDriver(JNIEnv* env, jobject loader, const QString& className, const QString& jarPath,
                  JavaError& error) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName = env->GetStaticMethodID(
        classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    jobject cls =
        env->CallStaticObjectMethod(classClass, forName, javaText(env, className), JNI_TRUE, loader);
    if (env->ExceptionCheck()) {
        JavaVm::takeException(env, error);
        if (error.className == "java.lang.ClassNotFoundException") {
            error.kind = JavaError::Kind::DriverClassMissing;
            error.message = QString("The driver class %1 is not in %2").arg(className, jarPath);
        } else {
            error.message =
                QString("The driver class %1 could not be loaded: %2").arg(className, error.message);
        }
        return nullptr;
    }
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
    if (jarPath.isEmpty() || !QFileInfo(jarPath).isFile()) {
        error = failure(JavaError::Kind::JarMissing,
                        jarPath.isEmpty() ? QString("The driver jar was not found")
                                          : QString("The driver jar %1 was not found").arg(jarPath));
        return nullptr;
    }
    const QString jar = QFileInfo(jarPath).absoluteFilePath();
    JavaVm* vm = JavaVm::start(jar, error);
    if (!vm)
        return nullptr;
    JNIEnv* env = jdbcjni::currentEnv(error);
    if (!env)
        return nullptr;
    JniLocalFrame frame(env);
    if (!checkJar(env, jar)) {
        JavaVm::takeException(env, error);
        error.kind = JavaError::Kind::JarUnreadable;
        error.message = QString("The driver jar %1 is not a readable jar file: %2").arg(jar, error.message);
        return nullptr;
    }
    jobject loader = jarLoader(env, jar);
    jobject driver = loader ? newDriver(env, loader, className, jar, error) : nullptr;
    if (!driver) {
        if (JavaVm::takeException(env, error))
            error.message =
                QString("The driver class %1 could not be made: %2").arg(className, error.message);
        return nullptr;
    }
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
        if (!env->ExceptionCheck() && conn)
            connection = std::make_shared<JdbcConnection>(JniGlobalRef(env, conn), url);
    });
    if (ok && !connection)
        mError = failure(JavaError::Kind::UrlNotAccepted,
                         QString("The driver %1 gave no connection for %2").arg(mClassName, url));
    return connection;
}

} // namespace platform
