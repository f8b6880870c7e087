#include "mainwindow/mSyntaxControl.h"

#include "core/Vemo.h"
#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace mSyntaxControl {
namespace {
QStringList pKeywords;
} // namespace

const QString kKeywordsErrorText = mCodebaseStd::kKeywordsErrorText;

void LoadKeywordsFromFile(const QString& fileName) {
    if (fileName.isEmpty()) {
        pKeywords.clear();
        return;
    }
    QFile file(platform::programFile(fileName));
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        platform::dialogs().message(platform::MessageIcon::Plain, QString(), kKeywordsErrorText);
        if (Vemo* app = App())
            app->requestQuit(Vemo::kStartupFailedCode);
        return;
    }
    QTextStream in(&file);
    QStringList keywords;
    // A line is read before the end is tested, so an empty file gives one empty keyword.
    do {
        keywords << in.readLine();
    } while (!in.atEnd());
    pKeywords = keywords;
}

const QStringList& fKeywords() {
    return pKeywords;
}

void SETpKeywords(const QStringList& keywords) {
    pKeywords = keywords;
}

} // namespace mSyntaxControl
