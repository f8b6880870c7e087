#include "mainwindow/mSyntaxControl.h"

#include "core/Vemo.h"
#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace mSyntaxControl {
namespace {
QStringList pKeywords;

// The file's lines, without their line ends ("\n" or "\r\n"). The text is read and decoded a block at
// a time (UTF-8 unless a byte order mark says otherwise), which for a file of millions of lines takes
// a fraction of the time of reading it line by line. A last line with no line end counts, so an
// empty file gives one empty line.
QStringList linesOf(QFile& file) {
    constexpr qint64 kBlock = 1 << 20;
    QStringList lines;
    std::optional<QStringDecoder> decoder;
    QString pending;
    qsizetype searched = 0; // the pending text before this holds no line end
    for (QByteArray block = file.read(kBlock); !block.isEmpty(); block = file.read(kBlock)) {
        if (!decoder)
            decoder.emplace(QStringConverter::encodingForData(block).value_or(QStringConverter::Utf8));
        pending += decoder->decode(block);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf(u'\n', searched); end >= 0;
             start = end + 1, end = pending.indexOf(u'\n', start)) {
            const bool crlf = end > start && pending.at(end - 1) == u'\r';
            lines << pending.mid(start, end - start - (crlf ? 1 : 0));
        }
        pending.remove(0, start);
        searched = pending.size();
    }
    if (!pending.isEmpty() || lines.isEmpty())
        lines << pending;
    return lines;
}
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
    pKeywords = linesOf(file);
}

const QStringList& fKeywords() {
    return pKeywords;
}

void SETpKeywords(const QStringList& keywords) {
    pKeywords = keywords;
}

} // namespace mSyntaxControl
