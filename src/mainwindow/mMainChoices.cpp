#include "mainwindow/mMainChoices.h"

#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"

#include <QLabel>
#include <QStackedWidget>

namespace mMainChoices {
namespace {
const QString kOverview = QStringLiteral("Database Overview");
const QString kQuery = QStringLiteral("Query the Database");

bool is(const QString& caption, const QString& task) {
    return caption.compare(task, Qt::CaseInsensitive) == 0;
}

void showPage(wMain* w, int page) {
    w->pagPanel1->show();
    w->pagPanel1->setCurrentIndex(page);
}

void prepareQuery(wMain* w, const QString& status) {
    w->tabQR->setValue(0);
    showPage(w, 1);
    w->sPopulateScriptsPopup();
    w->update();
    w->sttInfo->setText(status);
}
} // namespace

void sOracleNew(const QString& caption, int how) {
    if (how == 2)
        return;
    wMain* w = wMain::instance();
    if (is(caption, kOverview)) {
        showPage(w, 0);
        w->sttInfo->setText(
            QStringLiteral("View Tables / Columns / Indexes /Views Triggers and Sequences ..."));
        w->lstTables->setHeading(0, QStringLiteral("Tables"));
        w->lstColumns->setHeading(-1, QStringLiteral("Column Name\tDType\tPrec\tScale\tNulls"));
        w->lstViews->setHeading(0, QStringLiteral("Views"));
        w->lstSequences->setHeading(0, QStringLiteral("Sequences"));
        w->lstTriggers->setHeading(0, QStringLiteral("Triggers"));
        w->lstIndexes->setHeading(-1, QStringLiteral("Index Name\tIType\tUnique"));
    } else if (is(caption, kQuery)) {
        prepareQuery(w, QStringLiteral("Interact with Oracle via SQL ..."));
    }
}

void sSQLite(const QString& caption, int how) {
    if (how == 2)
        return;
    wMain* w = wMain::instance();
    if (is(caption, kOverview)) {
        showPage(w, 3);
        w->sttInfo->setText(QStringLiteral("View Tables / Columns / Indexes for SQLite Database ..."));
        w->lstTables2->setHeading(0, QStringLiteral("Tables"));
        w->lstColumns2->setHeading(0, QStringLiteral("Columns"));
        w->lstIndexes2->setHeading(0, QStringLiteral("Indexes"));
    } else if (is(caption, kQuery)) {
        prepareQuery(w, QStringLiteral("Interact with SQLite via SQL ..."));
    }
}

} // namespace mMainChoices
