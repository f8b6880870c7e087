/*
 * Keeps the two file types in file-scope storage that sRegister fills on first use; each accessor
 * calls it, so callers need not register first, and a non-empty registry means it has run.
 */
#include "core/FileTypes.h"

#include <QList>
#include <QStringList>

namespace FileTypes {
namespace {
FileType gText;
FileType gAny;
QList<const FileType*> gRegistered;
} // namespace

void sRegister() {
    if (!gRegistered.isEmpty())
        return;
    gText = {"text/plain",
             ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT",
             "????"};
    gAny = {"special/any", "", "????", "????"};
    gRegistered = {&gText, &gAny};
}

const FileType& pText() {
    sRegister();
    return gText;
}

const FileType& pAny() {
    sRegister();
    return gAny;
}

const FileType* fByName(const QString& name) {
    sRegister();
    for (const FileType* t : gRegistered)
        if (t->Name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

bool fMatches(const FileType& type, const QString& fileName) {
    // An empty extension list, as "special/any" has, accepts every name, an empty one included.
    if (type.Extensions.isEmpty())
        return true;
    const QStringList extensions = type.Extensions.split(';', Qt::SkipEmptyParts);
    for (const QString& ext : extensions)
        if (fileName.endsWith(ext, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace FileTypes
