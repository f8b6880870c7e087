#pragma once

// Faults of the stand-in server that a test turns on for a while: a server gone silent, and the
// faults its test driver plays when a Java system property names the server's port (see
// SilentServer.java and ConnectionFaults.java).
#include "OracleStandIn.h"

#include "platform/JavaVm.h"

#include <QString>
#include <QTimer>

namespace oracletest {

// Sets a Java system property of the program's Java VM; an empty value clears it.
inline void setJavaProperty(const char* name, const QString& value) {
    JNIEnv* env = platform::JavaVm::running()->env();
    const platform::JniLocalFrame frame(env);
    jclass system = env->FindClass("java/lang/System");
    jstring key = platform::JavaVm::toJString(env, QString::fromLatin1(name));
    if (value.isEmpty())
        env->CallStaticObjectMethod(
            system, env->GetStaticMethodID(system, "clearProperty", "(Ljava/lang/String;)Ljava/lang/String;"),
            key);
    else
        env->CallStaticObjectMethod(
            system,
            env->GetStaticMethodID(system, "setProperty",
                                   "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"),
            key, platform::JavaVm::toJString(env, value));
}

// A fault of the test driver, for `server`, for as long as this lives: the property named gets the
// server's port.
class DriverFault {
  public:
    // While a port is named so, cancels to it wait for the server's answer.
    static constexpr const char* kSilentPort = "vemotest.oracle.silentPort";
    // Every roll back is refused (ORA-00604).
    static constexpr const char* kRefuseRollback = "vemotest.oracle.refuseRollbackPort";
    // A commit is carried out, then the connection is lost before its answer (error 17410).
    static constexpr const char* kLoseAfterCommit = "vemotest.oracle.loseAfterCommitPort";

    DriverFault(const char* property, const testsupport::OracleStandIn& server) : mProperty(property) {
        setJavaProperty(mProperty, QString::number(server.port()));
    }
    ~DriverFault() { end(); }
    DriverFault(const DriverFault&) = delete;
    DriverFault& operator=(const DriverFault&) = delete;

    void end() {
        if (mProperty)
            setJavaProperty(std::exchange(mProperty, nullptr), {});
    }

  private:
    const char* mProperty;
};

// A stand-in server silent for as long as this lives, or until end(): its process stopped, its
// cancels unanswered.
class Silence {
  public:
    explicit Silence(testsupport::OracleStandIn& server)
        : mServer(&server), mCancels(DriverFault::kSilentPort, server) {
        mPaused = server.pause();
    }
    ~Silence() { end(); }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

    bool paused() const { return mPaused; }
    // The server speaks again `ms` from now, unless the silence has ended before: at a time a case
    // sets, or so that a case waiting on the server goes on and fails on what it finds.
    void endAfter(int ms) {
        mEnd.setSingleShot(true);
        QObject::connect(&mEnd, &QTimer::timeout, [this] { end(); });
        mEnd.start(ms);
    }
    void end() {
        if (!mServer)
            return;
        mCancels.end();
        mServer->resume();
        mServer = nullptr;
    }

  private:
    testsupport::OracleStandIn* mServer;
    DriverFault mCancels;
    bool mPaused = false;
    QTimer mEnd;
};

} // namespace oracletest
