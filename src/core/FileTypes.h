#pragma once

#include <QString>

// The two file types the program knows: plain text (dropped on the query editor) and any file
// (a SQLite database chosen in the stored-servers window).
namespace FileTypes {

struct FileType {
    QString Name;
    QString Extensions; // semicolon-separated, each with its dot
    QString MacType;
    QString MacCreator;
};

void sRegister();
const FileType& pText();
const FileType& pAny();
// The type registered under a name, or nullptr.
const FileType* fByName(const QString& name);
// True when the file's name ends in one of the type's extensions; every file is "special/any".
bool fMatches(const FileType& type, const QString& fileName);

} // namespace FileTypes
