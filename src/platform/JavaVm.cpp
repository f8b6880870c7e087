#include "platform/JavaVm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {
namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVms = jint (*)(JavaVM**, jsize, jsize*);

// Debian's OpenJDK 17, the one the install script brings: found even when JAVA_HOME names a Java
// home without a libjvm.so and no default-java link exists.
const char* const kDebianJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
const char* const kDefaultJava = "/usr/lib/jvm/default-java";

std::atomic<JavaVm*> gVm{nullptr}; // read at every bridge call, so without a lock
std::mutex gStartMutex;

// Never destroyed: work left behind may still be starting the VM while the program ends.
struct StartState {
    QStringList homeOverride;
    JavaError failure; // a VM that failed to start cannot be started again in this process
};
StartState& startState() {
    static auto* state = new StartState;
    return *state;
}

// Where libjvm.so sits inside a Java home, for current and for Java 8 layouts.
const char* const kLibJvmPlaces[] = {"lib/server/libjvm.so", "jre/lib/server/libjvm.so",
                                     "lib/amd64/server/libjvm.so", "jre/lib/amd64/server/libjvm.so"};

QString javaOnPathHome() {
    const QString java = QStandardPaths::findExecutable("java");
    if (java.isEmpty())
        return {};
    const QString real = QFileInfo(java).canonicalFilePath(); // follows the alternatives links
    return QDir::cleanPath(QFileInfo(real).absolutePath() + "/..");
}

QString libJvmIn(const QString& home) {
    for (const char* place : kLibJvmPlaces) {
        const QString path = QDir(home).filePath(QString::fromLatin1(place));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// Detaches a thread that the bridge attached, when the thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// The main thread stays attached to the end: what static objects let go of after main() returns
// still reaches the VM through it.
bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

JavaError bridgeError(JavaError::Kind kind, const QString& message) {
    JavaError error;
    error.kind = kind;
    error.message = message;
    return error;
}

// Loads one libjvm.so and starts (or joins) its VM; nullptr with `error` filled when it fails.
// `spent` tells that JNI_CreateJavaVM was called and failed: the process gets no second attempt.
JavaVM* startFrom(const QString& libJvm, const QString& classPath, JavaError& error, bool& spent) {
    void* handle = dlopen(QFile::encodeName(libJvm).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        error = bridgeError(JavaError::Kind::JvmStartFailed,
                            QString("The Java runtime %1 could not be loaded: %2")
                                .arg(libJvm, QString::fromLocal8Bit(dlerror())));
        return nullptr;
    }
    auto create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVms>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        error =
            bridgeError(JavaError::Kind::JvmStartFailed,
                        QString("%1 is not a Java runtime library (JNI_CreateJavaVM missing)").arg(libJvm));
        return nullptr;
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (created(&vm, 1, &count) == JNI_OK && count > 0)
        return vm; // another part of the process started one already

    const QByteArray classPathOption = "-Djava.class.path=" + QFile::encodeName(classPath);
    // -Xrs leaves SIGINT, SIGTERM and SIGQUIT to the program: the JVM is a guest here.
    std::vector<QByteArray> options = {classPathOption, "-Xrs", "-Djava.awt.headless=true"};
    std::vector<JavaVMOption> jvmOptions;
    for (QByteArray& option : options)
        jvmOptions.push_back(JavaVMOption{option.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    args.ignoreUnrecognized = JNI_TRUE;
    JNIEnv* env = nullptr;
    spent = true;
    const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        error = bridgeError(
            JavaError::Kind::JvmStartFailed,
            QString("The Java virtual machine of %1 did not start (JNI error %2)").arg(libJvm).arg(rc));
        return nullptr;
    }
    // The start attaches the thread that starts the VM. Another thread than the program's main one
    // (a session's) lets go of the VM when it ends, as the threads attached later do; the main thread
    // stays attached to the end, for what is let go after main() returns.
    if (!onMainThread())
        tAttachment.vm = vm;
    return vm;
}

} // namespace

QStringList JavaVm::javaHomeCandidates() {
    const QStringList& homeOverride = startState().homeOverride;
    if (!homeOverride.isEmpty())
        return homeOverride;
    QStringList homes;
    const QString javaHome = qEnvironmentVariable("JAVA_HOME");
    if (!javaHome.isEmpty())
        homes << javaHome;
    homes << QString::fromLatin1(kDefaultJava) << QString::fromLatin1(kDebianJdk);
    const QString onPath = javaOnPathHome();
    if (!onPath.isEmpty())
        homes << onPath;
    homes.removeDuplicates();
    return homes;
}

void JavaVm::setJavaHomeCandidates(const QStringList& homes) {
    startState().homeOverride = homes;
}

JavaVm* JavaVm::running() {
    return gVm.load();
}

JavaVm* JavaVm::start(const QString& classPath, JavaError& error) {
    std::lock_guard lock(gStartMutex);
    error.clear();
    if (JavaVm* vm = gVm.load())
        return vm;
    if (startState().failure) {
        error = startState().failure;
        return nullptr;
    }
    const QStringList homes = javaHomeCandidates();
    JavaError lastFailure;
    for (const QString& home : homes) {
        const QString lib = libJvmIn(home);
        if (lib.isEmpty())
            continue;
        bool spent = false;
        JavaVM* vm = startFrom(lib, classPath, lastFailure, spent);
        if (vm) {
            auto* started = new JavaVm(vm, lib); // kept for the life of the process, as the VM itself
            gVm.store(started);
            return started;
        }
        // Only a failed load may be retried with the next home; a VM that failed to start has
        // spent the process's one chance.
        if (spent) {
            startState().failure = lastFailure;
            break;
        }
    }
    if (lastFailure) {
        error = lastFailure;
        return nullptr;
    }
    error = bridgeError(JavaError::Kind::JvmNotFound,
                        QString("No Java runtime found: libjvm.so is in none of %1. Install a Java runtime "
                                "(openjdk-17-jre-headless) or set JAVA_HOME.")
                            .arg(homes.join(", ")));
    return nullptr;
}

JNIEnv* JavaVm::env() {
    thread_local JNIEnv* tEnv = nullptr; // valid until the thread ends: threads are never detached earlier
    if (tEnv)
        return tEnv;
    tEnv = attachedEnv();
    return tEnv;
}

JNIEnv* JavaVm::attachedEnv() {
    JNIEnv* env = nullptr;
    const jint rc = mVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    if (rc == JNI_OK)
        return env;
    if (rc == JNI_EDETACHED &&
        mVm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        if (!onMainThread())
            tAttachment.vm = mVm;
        return env;
    }
    return nullptr;
}

bool JavaVm::takeException(JNIEnv* env, JavaError& error) {
    if (!env->ExceptionCheck())
        return false;
    JniLocalFrame frame(env);
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    error.clear();
    error.kind = JavaError::Kind::JavaException;

    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jclass classClass = env->FindClass("java/lang/Class");
    jclass sqlClass = env->FindClass("java/sql/SQLException");
    auto callString = [&](jobject object, jclass cls, const char* method) {
        jmethodID id = env->GetMethodID(cls, method, "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallObjectMethod(object, id));
        env->ExceptionClear(); // a failing getMessage must not hide the exception being reported
        return toQString(env, text);
    };
    jobject cls = env->CallObjectMethod(
        thrown, env->GetMethodID(env->FindClass("java/lang/Object"), "getClass", "()Ljava/lang/Class;"));
    env->ExceptionClear();
    error.className = cls ? callString(cls, classClass, "getName") : QString();
    error.message = callString(thrown, throwableClass, "getMessage");
    if (error.message.isEmpty())
        error.message = callString(thrown, throwableClass, "toString");
    if (sqlClass && env->IsInstanceOf(thrown, sqlClass)) {
        error.code = env->CallIntMethod(thrown, env->GetMethodID(sqlClass, "getErrorCode", "()I"));
        env->ExceptionClear();
        error.sqlState = callString(thrown, sqlClass, "getSQLState");
    }
    env->ExceptionClear();
    return true;
}

QString JavaVm::toQString(JNIEnv* env, jstring text) {
    if (!text)
        return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars)
        return {};
    QString result(reinterpret_cast<const QChar*>(chars), length);
    env->ReleaseStringChars(text, chars);
    return result;
}

jstring JavaVm::toJString(JNIEnv* env, const QString& text) {
    if (text.isNull())
        return nullptr;
    return env->NewString(reinterpret_cast<const jchar*>(text.utf16()), static_cast<jsize>(text.size()));
}

} // namespace platform

namespace platform {

JniGlobalRef& JniGlobalRef::operator=(JniGlobalRef&& other) noexcept {
    if (this != &other) {
        reset();
        mRef = other.mRef;
        other.mRef = nullptr;
    }
    return *this;
}

void JniGlobalRef::reset() {
    if (!mRef)
        return;
    if (JavaVm* vm = JavaVm::running()) {
        if (JNIEnv* env = vm->env())
            env->DeleteGlobalRef(mRef);
    }
    mRef = nullptr;
}

} // namespace platform
