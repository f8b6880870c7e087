#pragma once

#include "TestFolder.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

// A fresh program folder (with an empty Resources folder) and data folder in a temporary directory,
// made the program's folders while it lives.
class ProgramFolders {
  public:
    ProgramFolders();
    ~ProgramFolders();
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    QString programFolder() const;
    QString dataFolder() const;
    QString dataFile(const QString& name) const;
    // Writes a file in the data folder.
    void writeDataFile(const QString& name, const QByteArray& content) const;
    QByteArray readDataFile(const QString& name) const;

  private:
    TestFolder mDir;
};

} // namespace testsupport
