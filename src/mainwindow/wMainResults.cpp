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
#include "platform/ListBoxDelegate.h"
#include "platform/ScreenFit.h"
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

namespace {
const QString kHoverOffTag = QStringLiteral("Check the 'Hover Box' Control to View Cell Contents ...");
constexpr int kHoverCharsPerLine = 38;
// More lines than any screen shows.
constexpr qsizetype kHoverMostLines = 20000;
// The start of a value that the hover box shows: at most 39 characters fill a line of the box, so this
// fills over 400 lines (7,000 pixels), more than any screen is high, and a value of megabytes is not
// converted at every move.
constexpr qsizetype kHoverShownCharacters = 16 * 1024;
} // namespace

// ---- Results grid -------------------------------------------------------------------------------

int wMain::fHoverHeight(const QString& text) {
    // Every line of the value starts a new line of the box, so that each shows. Counting stops
    // where no screen could show more: a value of many megabytes is not read to its end at every
    // move of the pointer, and the height stays well within an int.
    qsizetype lines = 0;
    if (!text.isEmpty()) {
        for (QStringView line : QStringView(text).tokenize(u'\n')) {
            lines += std::max<qsizetype>(1, (line.size() + kHoverCharsPerLine - 1) / kHoverCharsPerLine);
            if (lines >= kHoverMostLines)
                break;
        }
    }
    return int(std::min(lines, kHoverMostLines) - 1) * 18 + 32;
}

bool wMain::lstResults_CellBackgroundPaint(QPainter* g, const QSize& cell, int row, int column) {
    Q_UNUSED(column);
    if (mGeneralSettings::fIsTrue(mGeneralSettings::GETp2ColourGrid()))
        g->fillRect(QRect(QPoint(0, 0), cell), row % 2 == 0 ? QColor(0xB2D5FF) : QColor(0xFFFFFF));
    return false;
}

void wMain::lstResults_DoubleClick() {
    const int row = lstResults->ListIndex();
    if (row < 0 || lstResults->CellPrefix(row, 0, 1).isEmpty())
        return;
    platform::ListBox* detail = wResultsDetail::instance()->lstDetail;
    detail->DeleteAllRows();
    // A row's columns are few enough to list in one go (a cell gives at most what the window shows).
    for (int c = 1; c < lstResults->ColumnCount(); ++c) {
        detail->AddRow(lstResults->Heading(c));
        // What the window can show of the value, as the grid shows it.
        detail->setCell(detail->LastIndex(), 1, lstResults->CellPrefix(row, c));
    }
}

void wMain::lstResults_MouseMove(int x, int y) {
    if (!chkHoverbox->isChecked()) {
        lstResults->setHelpTag(kHoverOffTag);
        return;
    }
    lstResults->setHelpTag(QString());
    const int row = lstResults->RowFromXY(x, y);
    const int column = lstResults->ColumnFromXY(x, y);
    wHover* hover = wHover::instance();
    if (row >= 0 && column >= 0 && column <= lstResults->ColumnCount() - 1) {
        // A NUL shows as the grid paints it; the box itself would show nothing in its place.
        QString text = lstResults->CellPrefix(row, column, kHoverShownCharacters);
        text.replace(QChar(0), platform::ListBoxDelegate::kNulMark);
        hover->sttHover->setText(text);
        hover->sPlace(
            QPoint(geometry().left() + lstResults->MouseX() + 20, geometry().top() + lstResults->MouseY()),
            fHoverHeight(text));
        hover->setWindowTitle("Column Heading: " + lstResults->Heading(column));
        hover->show();
    } else {
        hover->hide();
    }
}

void wMain::lstResults_MouseExit() {
    wHover::instance()->hide();
}

void wMain::rbResults_Action() {
    const int n = lstResults->ColumnCount();
    if (radio("rbResults", 0)->isChecked())
        lstResults->setColumnWidths(QStringList(n, QStringLiteral("*")).join(','));
    if (radio("rbResults", 1)->isChecked())
        lstResults->setColumnWidths(QStringList(n, QStringLiteral("100")).join(','));
}
