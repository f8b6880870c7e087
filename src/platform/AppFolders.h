#pragma once

#include <QString>
#include <QStringList>

// Where the program finds what ships with it, and where it keeps what it writes.
//
// The program folder holds the keywords file and the Resources folder: the executable's folder in
// the build tree, or share/vemo under an install prefix.
// The data folder holds the local store and the preference files: the --data-dir folder when one is
// given, else the executable's folder when it is writable (a portable install), else the user's
// XDG data folder.
namespace platform {

QString programFolder();
// Every folder the program folder is looked for in, in order: the executable's folder, then
// share/vemo beside it (or only the folder a test set).
QStringList programFolderCandidates();
QString dataFolder();

// Full path of a bare file name in either folder.
QString programFile(const QString& name);
QString dataFile(const QString& name);

// The Resources folder of images inside the program folder.
QString resourcesFolder();

// Creates the data folder when it is missing. Returns why it cannot be used (naming the folder and
// the reason: not a folder, not created, or no file can be made in it), or an empty text when the
// program can write its files there.
QString fEnsureDataFolder();

// Set by the --data-dir option, and by tests to keep to a temporary folder.
void setDataFolder(const QString& folder);
void setProgramFolder(const QString& folder);

// Creates a file or narrows an existing one to the owner's read and write permission: the program's
// own files hold the user's servers and scripts.
void restrictToOwner(const QString& path);

// Gives a finished file its final name in one step, unless a file of that name exists already:
// two programs that make the same file at once never replace or remove each other's. Returns the
// outcome; on Failed, *reason holds the system's reason.
enum class Placed { Moved, NameTaken, Failed };
Placed placeUnlessTaken(const QString& finished, const QString& path, QString* reason);

} // namespace platform
