#pragma once

// The Oracle benchmarks' baseline: the loop written in Java of bench/java (vemobench.JavaLoop), over
// the same driver and on the program's own connection, called once per run.

#include "platform/JavaJars.h"
#include "platform/JavaVm.h"
#include "platform/JdbcConnection.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace bench {

class JavaLoop {
  public:
    bool load(platform::JavaError& error) {
        JNIEnv* env = platform::JavaVm::running()->env();
        platform::JniLocalFrame frame(env);
        jclass cls = platform::javajars::loadClass(env, VEMO_JAVALOOP_JAR, "vemobench.JavaLoop");
        if (cls) {
            mClass = platform::JniGlobalRef(env, cls);
            mReadAll = env->GetStaticMethodID(cls, "readAll", "(Ljava/sql/Connection;Ljava/lang/String;)I");
            mReadLists =
                env->GetStaticMethodID(cls, "readLists", "(Ljava/sql/Connection;[Ljava/lang/String;)I");
            mRunAll = env->GetStaticMethodID(cls, "runAll", "(Ljava/sql/Connection;[Ljava/lang/String;)I");
        }
        return !platform::JavaVm::takeException(env, error) && mReadAll && mReadLists && mRunAll;
    }

    // Seconds the one call takes; `rows` gets what it read, -1 when Java threw.
    double readAll(const platform::JdbcConnection& connection, const QString& sql, int& rows) {
        return call(rows, [&](JNIEnv* env) {
            return env->CallStaticIntMethod(static_cast<jclass>(mClass.get()), mReadAll,
                                            connection.javaObject(), platform::JavaVm::toJString(env, sql));
        });
    }

    double readLists(const platform::JdbcConnection& connection, const QStringList& queries, int& rows) {
        return call(rows, [&](JNIEnv* env) {
            return env->CallStaticIntMethod(static_cast<jclass>(mClass.get()), mReadLists,
                                            connection.javaObject(), texts(env, queries));
        });
    }

    // The statements run in turn, as a script's commands are; `ran` gets how many ran, -1 when Java
    // threw.
    double runAll(const platform::JdbcConnection& connection, const QStringList& statements, int& ran) {
        return call(ran, [&](JNIEnv* env) {
            return env->CallStaticIntMethod(static_cast<jclass>(mClass.get()), mRunAll,
                                            connection.javaObject(), texts(env, statements));
        });
    }

  private:
    static jobjectArray texts(JNIEnv* env, const QStringList& list) {
        jobjectArray array =
            env->NewObjectArray(jsize(list.size()), env->FindClass("java/lang/String"), nullptr);
        for (int i = 0; i < list.size(); ++i) {
            // Each text's local reference goes as soon as the array holds it.
            const platform::JniLocalFrame frame(env);
            env->SetObjectArrayElement(array, i, platform::JavaVm::toJString(env, list[i]));
        }
        return array;
    }

    template <class Call> double call(int& rows, Call&& javaCall) {
        JNIEnv* env = platform::JavaVm::running()->env();
        platform::JniLocalFrame frame(env);
        QElapsedTimer clock;
        clock.start();
        rows = javaCall(env);
        const double seconds = clock.nsecsElapsed() / 1e9;
        platform::JavaError error;
        if (platform::JavaVm::takeException(env, error)) {
            std::printf("the Java loop failed: %s\n", qPrintable(error.message));
            rows = -1;
        }
        return seconds;
    }

    platform::JniGlobalRef mClass;
    jmethodID mReadAll = nullptr;
    jmethodID mReadLists = nullptr;
    jmethodID mRunAll = nullptr;
};

} // namespace bench
