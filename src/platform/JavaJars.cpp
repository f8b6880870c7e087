/*
 * Keeps one URLClassLoader per jar in a process-wide map keyed by absolute path and guarded by a
 * mutex, and gives callers new local references to it. loader reuses a cached entry while the
 * jar's size and modification time match, and otherwise builds a fresh loader and replaces the
 * entry. loadClass asks that loader for a class through Class.forName, initialising it. text turns
 * a QString into a Java string and never returns null.
 */
#include "platform/JavaJars.h"

#include "platform/JavaVm.h"

#include <QDateTime>
#include <QFileInfo>

#include <map>
#include <mutex>

namespace platform::javajars {
namespace {

// A default entry has no loader, so it never passes the freshness check in loader.
struct LoaderEntry {
    qint64 size = -1;
    QDateTime modified;
    JniGlobalRef loader;
};

// Sessions of both threads (and work left behind on a thread of its own) load classes at once.
std::mutex& cacheLock() {
    static auto* lock = new std::mutex; // never destroyed, as the cache
    return *lock;
}

std::map<QString, LoaderEntry>& loaderCache() {
    static auto* cache = new std::map<QString, LoaderEntry>; // never destroyed: refs outlive statics
    return *cache;
}

// new URLClassLoader(new URL[] {jar}, parent of the system loader).
jobject newJarLoader(JNIEnv* env, const QString& path) {
    jclass fileClass = env->FindClass("java/io/File");
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  text(env, path));
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    // Returning here leaves the Java exception pending for the caller to read.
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
    // The system loader's parent, so the jar's classes are never looked up on the VM's class path
    // first.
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

} // namespace

jstring text(JNIEnv* env, const QString& text) {
    jstring j = JavaVm::toJString(env, text);
    return j ? j : env->NewStringUTF("");
}

jobject loader(JNIEnv* env, const QString& jarPath) {
    const QFileInfo info(jarPath);
    std::lock_guard<std::mutex> lock(cacheLock());
    // operator[] inserts an empty entry for a path seen for the first time; lacking a loader, it
    // falls through to building one.
    LoaderEntry& entry = loaderCache()[info.absoluteFilePath()];
    // A local reference of the caller's own: another thread may replace the entry meanwhile.
    if (entry.loader && entry.size == info.size() && entry.modified == info.lastModified())
        return env->NewLocalRef(entry.loader.get());
    jobject loader = newJarLoader(env, jarPath);
    // The empty entry stays in the map, so the next call for this jar tries again.
    if (!loader)
        return nullptr;
    // The move assignment deletes the previous entry's global reference, letting the outdated
    // loader go.
    entry = LoaderEntry{info.size(), info.lastModified(), JniGlobalRef(env, loader)};
    return loader;
}

jclass loadClass(JNIEnv* env, const QString& jarPath, const QString& className) {
    jobject jarLoader = loader(env, jarPath);
    if (!jarLoader)
        return nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName = env->GetStaticMethodID(
        classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    auto cls = static_cast<jclass>(
        env->CallStaticObjectMethod(classClass, forName, text(env, className), JNI_TRUE, jarLoader));
    return env->ExceptionCheck() ? nullptr : cls;
}

} // namespace platform::javajars
