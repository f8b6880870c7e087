#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder that goes with its owner, or, when the test program ends at once because work
// was left behind (its owners never destroyed), with the program's end: removeAllLeft().
class TestFolder {
  public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    bool isValid() const { return mDir.isValid(); }
    QString path() const { return mDir.path(); }
    QString filePath(const QString& name) const { return mDir.filePath(name); }

    // Removes every test folder still there.
    static void removeAllLeft();

  private:
    QTemporaryDir mDir;
};

} // namespace testsupport
