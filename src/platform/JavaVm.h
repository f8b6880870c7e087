#pragma once

#include <QString>
#include <QStringList>

#include <jni.h>

#include <utility>

// The process's one Java virtual machine, reached through JNI.
//
// libjvm.so is loaded with dlopen at the first use, so the program builds and runs on a machine
// without Java; only the Oracle session needs it. It is looked for under each Java home of
// javaHomeCandidates() in turn: $JAVA_HOME, /usr/lib/jvm/default-java, Debian's OpenJDK 17 folder,
// then the home of the `java` found on PATH. A JVM cannot be unloaded nor started twice in one
// process: once started it stays until the process ends.
//
// Threads: the VM starts on the thread that first needs it (a session's); env() attaches any other
// thread that calls, as a daemon thread, and detaches it when the thread ends. The program's main
// thread stays attached until the process ends.
namespace platform {

// A failure of the bridge, or a Java exception turned into a value.
struct JavaError {
    enum class Kind {
        None,
        JvmNotFound,        // no libjvm.so under any Java home searched
        JvmStartFailed,     // libjvm.so found but it would not load or start
        JarMissing,         // the driver jar is not there
        JarUnreadable,      // the driver jar is not a readable jar (zip) file
        DriverClassMissing, // the jar holds no class of the driver's name, or not a JDBC driver
        UrlNotAccepted,     // the driver answered a connect with no connection (URL not its own)
        JavaException,      // Java threw: code and message are the exception's
    };

    Kind kind = Kind::None;
    // SQLException.getErrorCode() for SQL errors (the server's error number), else 0.
    int code = 0;
    // SQLException.getSQLState(), when there is one.
    QString sqlState;
    // The exception's getMessage() (its toString() when it has none), or the bridge's own text.
    QString message;
    // The Java class of the exception, such as "java.sql.SQLException".
    QString className;

    bool isError() const { return kind != Kind::None; }
    explicit operator bool() const { return isError(); }
    void clear() { *this = JavaError(); }
};

class JavaVm {
  public:
    // The running VM, or starts it with `classPath` (entries joined by ':'). Later calls return the
    // running VM whatever class path they give. Returns nullptr and fills `error` when no VM can be
    // had: JvmNotFound (the message lists where it looked) or JvmStartFailed.
    static JavaVm* start(const QString& classPath, JavaError& error);
    // The running VM, or nullptr when none has been started.
    static JavaVm* running();

    // Java homes searched for libjvm.so, in order.
    static QStringList javaHomeCandidates();
    // Replaces the searched Java homes (tests simulate a machine without Java); an empty list
    // restores the default. Has no effect on a VM that already runs.
    static void setJavaHomeCandidates(const QStringList& homes);

    // The calling thread's JNI environment, attaching the thread when needed.
    JNIEnv* env();
    QString libraryPath() const { return mLibraryPath; }

    // Takes the pending Java exception, if any, into `error` (kind JavaException) and clears it.
    // Returns whether there was one.
    static bool takeException(JNIEnv* env, JavaError& error);

    static QString toQString(JNIEnv* env, jstring text);
    // A new local reference; a null QString gives a Java null.
    static jstring toJString(JNIEnv* env, const QString& text);

  private:
    JNIEnv* attachedEnv();
    JavaVm(JavaVM* vm, QString libraryPath) : mVm(vm), mLibraryPath(std::move(libraryPath)) {}

    JavaVM* mVm;
    QString mLibraryPath;
};

// Pushes a JNI local frame and pops it when it goes, so that every local reference made inside a
// bridge call is released however the call ends.
class JniLocalFrame {
  public:
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 32) : mEnv(env) { mEnv->PushLocalFrame(capacity); }
    ~JniLocalFrame() { mEnv->PopLocalFrame(nullptr); }
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

  private:
    JNIEnv* mEnv;
};

// Owns one JNI global reference and deletes it when it goes.
class JniGlobalRef {
  public:
    JniGlobalRef() = default;
    // Takes a global reference to `local` (which stays the caller's to release).
    JniGlobalRef(JNIEnv* env, jobject local) : mRef(local ? env->NewGlobalRef(local) : nullptr) {}
    ~JniGlobalRef() { reset(); }
    JniGlobalRef(JniGlobalRef&& other) noexcept : mRef(other.mRef) { other.mRef = nullptr; }
    JniGlobalRef& operator=(JniGlobalRef&& other) noexcept;
    JniGlobalRef(const JniGlobalRef&) = delete;
    JniGlobalRef& operator=(const JniGlobalRef&) = delete;

    jobject get() const { return mRef; }
    explicit operator bool() const { return mRef != nullptr; }
    void reset();

  private:
    jobject mRef = nullptr;
};

} // namespace platform
