#include "mainwindow/wMain.h"

#include "controls/BundleIcons.h"
#include "controls/PillButton.h"
#include "controls/SourceList.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListTitle.h"
#include "core/DatabaseKind.h"
#include "core/FileTypes.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/SidebarTasks.h"
#include "mainwindow/TransactionFlow.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/mExport.h"
#include "mainwindow/mMainChoices.h"
#include "mainwindow/mMenu.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wHover.h"
#include "mainwindow/wResultsDetail.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EdgeLocks.h"
#include "platform/ListBox.h"
#include "platform/ScreenFit.h"
#include "platform/ScriptEdit.h"
#include "platform/Shapes.h"
#include "platform/SingleWindow.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "platform/WindowClosing.h"
#include "sessions/OracleSession.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/MainWindowHooks.h"
#include "windows/wHelp.h"
#include "windows/wSQLHistory.h"
#include "windows/wScripts.h"
#include "windows/wServers.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace {
// The latest choice in the scripts popup; a read that ends after a later one is dropped.
quint64 gScriptLoad = 0;
} // namespace

// Of the records found under the name, the last one's script stays in the editor. It is read off the
// window's thread, the editor loading it from the choice on, so that keys typed meanwhile follow it.
void wMain::sLoadScripts() {
    const QString name = popupSCRIPTS->currentText();
    const quint64 load = ++gScriptLoad;
    auto record = std::make_shared<mCodeBaseSQL_Cache::RecordSetPtr>();
    editor()->expectText();
    mCodeBaseSQL_Cache::SQL_s_Cache_ScriptsWork(
        [name, record] { *record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchScriptsRecord(name); },
        [window = QPointer<wMain>(this), load, record] {
            if (!window || load != gScriptLoad)
                return;
            std::optional<QString> script;
            for (auto& rs = *record; rs && !rs->eof(); rs->moveNext())
                script = rs->idxText(2);
            window->editor()->putExpected(script);
        });
}

void wMain::popupSCRIPTS_Change() {
    sLoadScripts();
}

platform::ScriptEdit* wMain::editor() const {
    return static_cast<platform::ScriptEdit*>(edtQuery);
}

void wMain::connectEditor(wSQLHistory* history) {
    connect(history, &wSQLHistory::EntryChosen, editor(), &platform::ScriptEdit::putText);
    connect(editor(), &platform::ScriptEdit::changeProgress, this, &wMain::edtQuery_ChangeProgress,
            Qt::UniqueConnection);
    connect(editor(), &platform::ScriptEdit::changeEnded, this, &wMain::edtQuery_ChangeEnded,
            Qt::UniqueConnection);
}

// The progress shows while the status line is the editor's; a status another flow wrote meanwhile,
// or the note of an action refused, stays.
void wMain::edtQuery_ChangeProgress(int percent) {
    if (percent == 0)
        mStatusBeforeEdit = statusShown();
    else if (statusShown() != mEditStatus || mEditStatus == SessionTask::kWaitForWork)
        return;
    mEditStatus = editor()->changeNote(percent);
    showStatus(mEditStatus);
}

// The filter that leaving the editor runs waited for the text, if the focus left meanwhile.
void wMain::edtQuery_ChangeEnded() {
    if (statusShown() == mEditStatus)
        showStatus(mStatusBeforeEdit);
    mEditStatus.clear();
    if (std::exchange(mLeftDuringEdit, false) && !edtQuery->hasFocus())
        edtQuery_LostFocus();
}

bool wMain::refusedWhileEditing() {
    if (!editor()->changeUnderWay())
        return false;
    mEditStatus = SessionTask::kWaitForWork;
    showStatus(mEditStatus);
    return true;
}

void wMain::edtQuery_TextChange() {
    mSyntaxControl::ChangeText(edtQuery, chkCap->isChecked(), chkBold->isChecked(), chkColour->isChecked(),
                               QColor(0x0000FF));
}

// The filter changes only the end of the text (a ";" and the blanks after it), so it is given the text
// from its last character that is not a blank, and what it leaves out goes as one small edit there:
// the undo history gains one step, the formats of the rest stay, and the cost does not grow with the
// text. The user's selection, which the highlighting pass of that edit takes away, is put back, so
// that a font or size chosen next from the menus still reaches it.
void wMain::edtQuery_LostFocus() {
    if (editor()->changeUnderWay()) {
        mLeftDuringEdit = true;
        return;
    }
    QTextDocument* document = edtQuery->document();
    const int end = document->characterCount() - 1;
    int last = end;
    while (last > 0 && document->characterAt(last - 1).isSpace())
        --last;
    if (last == 0)
        return;
    QTextCursor tail(document);
    tail.setPosition(last - 1);
    tail.setPosition(end, QTextCursor::KeepAnchor);
    // Line ends come as paragraph separators, which are blanks to the filter as "\n" is.
    const QString text = tail.selectedText();
    const QString filtered = mCodebaseStd::fCheckAndFilterUserInput(text);
    if (filtered == text)
        return;
    // A cursor follows the document's edits: the selection ends where the ";" stood if it reached it.
    const QTextCursor selection = edtQuery->textCursor();
    tail.beginEditBlock();
    tail.insertText(filtered);
    tail.endEditBlock();
    edtQuery->setTextCursor(selection);
}

bool wMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtQuery && event->type() == QEvent::FocusOut)
        edtQuery_LostFocus();
    if (watched == edtQuery->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (fAcceptsDrop(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            edtQuery_DropObject(drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool wMain::fAcceptsDrop(const QMimeData* data) {
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile() && FileTypes::fMatches(FileTypes::pText(), url.toLocalFile()))
                return true;
        return false;
    }
    return data->hasText();
}

void wMain::edtQuery_DropObject(const QMimeData* mime) {
    if (mime->hasUrls()) {
        QList<QUrl> files;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile() && FileTypes::fMatches(FileTypes::pText(), url.toLocalFile()))
                files << url;
        QPointer<wMain> alive(this);
        QString last;
        for (const QUrl& url : files) {
            const QString text = fReadDroppedFile(url.toLocalFile());
            if (!alive)
                return;
            if (!text.isNull())
                last = text;
        }
        if (!last.isNull())
            editor()->putText(last);
    } else if (mime->hasText()) {
        editor()->putText(mime->text());
    }
}

QString wMain::fReadDroppedFile(const QString& path) {
    constexpr qint64 kLargestScript = 64 * 1024 * 1024;
    QFile file(path);
    QString problem;
    if (!file.open(QIODevice::ReadOnly))
        problem = "The File Could Not Be Opened ..." + mCodebaseStd::EndOfLine + file.errorString();
    else if (file.size() > kLargestScript)
        problem = QStringLiteral("The File is Too Large to Load into the Query Editor ...");
    if (problem.isEmpty()) {
        const QByteArray bytes = file.readAll();
        // Binary content would load as garbage the user could run by accident.
        if (!bytes.contains('\0'))
            return QString::fromUtf8(bytes);
        problem = QStringLiteral("The File Does Not Hold Text ...");
    }
    platform::dialogs().message(platform::MessageIcon::Plain, QString(),
                                mCodebaseStd::kWarningLine + mCodebaseStd::EndOfLine + problem +
                                    mCodebaseStd::EndOfLine + path);
    return QString();
}

void wMain::edtQuery_MouseDown(const QPoint& position) {
    if (QMenu* edit = mMenu::instance()->menu(QStringLiteral("EditMenu")))
        edit->popup(edtQuery->viewport()->mapToGlobal(position));
}
