#pragma once

#include <QString>

#include <jni.h>

// Class loaders for jar files, in the process's one Java VM. Each jar is read through a loader of
// its own, whose parent is the platform class loader: its classes come from the jar itself, never
// from the class path the VM was started with, and a replaced or moved jar is read afresh.
namespace platform::javajars {

// The loader of the jar, made at the first call and reused while the file's size and time stay the
// same (a loader per call would keep one loader, and its jar, per call). nullptr, with the Java
// exception pending, when it cannot be made. Call inside a local frame; the loader itself stays.
jobject loader(JNIEnv* env, const QString& jarPath);

// Class.forName(className, true, loader of the jar): a new local reference, or nullptr with the
// Java exception pending.
jclass loadClass(JNIEnv* env, const QString& jarPath, const QString& className);

// A new Java string; an empty one for a null QString.
jstring text(JNIEnv* env, const QString& text);

} // namespace platform::javajars
