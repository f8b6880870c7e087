/*
 * Gives tests named access to the main window's controls. Each accessor looks up its control by
 * object name and class among all the window's descendants, on every call, and aborts the test
 * process when nothing matches. ui() wraps a window for one-off use. The free helpers find a
 * member of a radio-button array by its Index property, click a pill button, fire a timer through
 * the event loop and read the single-row window's list as text.
 */
#pragma once

#include "controls/PillButton.h"
#include "controls/SourceList.h"
#include "controls/SourceListScroller.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "mainwindow/wResultsDetail.h"
#include "platform/BevelButton.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/TabPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QString>
#include <QTimer>
#include <QtTest>

namespace testsupport {

// The main window's controls, found by their object names (the names the window gives them and the
// accessibility bus shows), not through the window's members. A name that finds nothing fails the
// test at once.
class MainControls {
  public:
    // Only the pointer is kept: the window is not owned and must outlive this object.
    explicit MainControls(const wMain* window) : mWindow(window) {}

    // Nothing is cached, so a control recreated under the same name is found on the next call.
    SourceList* qlistMain() const { return find<SourceList>("qlistMain"); }
    SourceListScroller* SourceListScroller1() const {
        return find<SourceListScroller>("SourceListScroller1");
    }
    platform::RoundRectangle* rndPage() const { return find<platform::RoundRectangle>("rndPage"); }
    QStackedWidget* pagPanel1() const { return find<QStackedWidget>("pagPanel1"); }
    platform::RoundRectangle* rndRect1() const { return find<platform::RoundRectangle>("rndRect1"); }
    platform::ListBox* lstVersion() const { return find<platform::ListBox>("lstVersion"); }
    platform::ListBox* lstTables() const { return find<platform::ListBox>("lstTables"); }
    platform::ListBox* lstSequences() const { return find<platform::ListBox>("lstSequences"); }
    platform::ListBox* lstViews() const { return find<platform::ListBox>("lstViews"); }
    platform::ListBox* lstColumns() const { return find<platform::ListBox>("lstColumns"); }
    platform::ListBox* lstTriggers() const { return find<platform::ListBox>("lstTriggers"); }
    platform::ListBox* lstIndexes() const { return find<platform::ListBox>("lstIndexes"); }
    platform::TabPanel* tabQR() const { return find<platform::TabPanel>("tabQR"); }
    PillButton* pilExecute() const { return find<PillButton>("pilExecute"); }
    PillButton* pilCommit() const { return find<PillButton>("pilCommit"); }
    PillButton* pilRollback() const { return find<PillButton>("pilRollback"); }
    QCheckBox* chkExplain() const { return find<QCheckBox>("chkExplain"); }
    platform::TabPanel* tabRT() const { return find<platform::TabPanel>("tabRT"); }
    platform::ListBox* lstResults() const { return find<platform::ListBox>("lstResults"); }
    platform::BevelButton* bbFontSizeList() const { return find<platform::BevelButton>("bbFontSizeList"); }
    platform::BevelButton* bbFontTypeList() const { return find<platform::BevelButton>("bbFontTypeList"); }
    QCheckBox* chkHoverbox() const { return find<QCheckBox>("chkHoverbox"); }
    QPlainTextEdit* edtResultsText() const { return find<QPlainTextEdit>("edtResultsText"); }
    QPlainTextEdit* edtQuery() const { return find<QPlainTextEdit>("edtQuery"); }
    QCheckBox* chkColour() const { return find<QCheckBox>("chkColour"); }
    platform::BevelButton* bbFontSize() const { return find<platform::BevelButton>("bbFontSize"); }
    platform::BevelButton* bbFontType() const { return find<platform::BevelButton>("bbFontType"); }
    QCheckBox* chkBold() const { return find<QCheckBox>("chkBold"); }
    QCheckBox* chkCap() const { return find<QCheckBox>("chkCap"); }
    QLabel* StaticText2() const { return find<QLabel>("StaticText2"); }
    QComboBox* popupSCRIPTS() const { return find<QComboBox>("popupSCRIPTS"); }
    QLabel* StaticText1() const { return find<QLabel>("StaticText1"); }
    platform::ListBox* lstTables2() const { return find<platform::ListBox>("lstTables2"); }
    platform::ListBox* lstIndexes2() const { return find<platform::ListBox>("lstIndexes2"); }
    platform::ListBox* lstColumns2() const { return find<platform::ListBox>("lstColumns2"); }
    tbMain* tbMain1() const { return find<tbMain>("tbMain1"); }
    QSlider* slideTransparency() const { return find<QSlider>("slideTransparency"); }
    QLabel* sttInfo() const { return find<QLabel>("sttInfo"); }
    QProgressBar* proBar1() const { return find<QProgressBar>("proBar1"); }
    QLineEdit* edtIPAddress() const { return find<QLineEdit>("edtIPAddress"); }
    QLineEdit* edtPort() const { return find<QLineEdit>("edtPort"); }
    QLineEdit* edtDBName() const { return find<QLineEdit>("edtDBName"); }
    QLineEdit* edtUserName() const { return find<QLineEdit>("edtUserName"); }
    QLineEdit* edtPassword() const { return find<QLineEdit>("edtPassword"); }
    QCheckBox* chkVerbose() const { return find<QCheckBox>("chkVerbose"); }
    QGroupBox* grpServer() const { return find<QGroupBox>("grpServer"); }
    QComboBox* popupSERVER() const { return find<QComboBox>("popupSERVER"); }
    PillButton* pilConnect() const { return find<PillButton>("pilConnect"); }
    PillButton* pilDisconnect() const { return find<PillButton>("pilDisconnect"); }
    platform::Oval* dbStat1() const { return find<platform::Oval>("dbStat1"); }
    // findChild searches QObject children, not only widgets, which is how a timer is found here.
    QTimer* timCheckUpdates() const { return find<QTimer>("timCheckUpdates"); }

  private:
    template <class T> T* find(const char* name) const {
        // Both name and class must match: a control of another class under this name counts as
        // missing, and when several match, findChild returns just one of them.
        T* control = mWindow->findChild<T*>(QString::fromLatin1(name));
        // qFatal ends the whole process, so later test functions in the same program do not run.
        if (!control)
            qFatal("The main window has no control named %s", name);
        return control;
    }

    const wMain* mWindow;
};

// Returned by value and cheap, since it holds one pointer; ui(&window).pilConnect() is the usual
// form.
inline MainControls ui(const wMain* window) {
    return MainControls(window);
}

// The member of a radio-button array ("rbFetch", "rbExport", "rbResults") with that index.
inline QRadioButton* radio(const wMain* window, const QString& array, int index) {
    // Members of an array share one object name and differ only in their Index property; a button
    // lacking that property reads as 0 and so matches index 0.
    for (QRadioButton* button : window->findChildren<QRadioButton*>(array))
        if (button->property("Index").toInt() == index)
            return button;
    // qFatal does not return, so no value is needed after the loop.
    qFatal("The main window has no radio button %s %d", qPrintable(array), index);
}

// Presses a pill button (Connect, Disconnect, Execute, Commit, Rollback) as the user does: a click in
// its middle.
inline void press(PillButton* button) {
    // The point is in the button's own coordinates, and no modifier key is held.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Lets a single-shot timer of the window (timCheckUpdates) go off now; true once it has.
inline bool fire(QTimer* timer) {
    // The spy must exist before the timer runs, since it only sees emissions made after it is
    // created.
    QSignalSpy fired(timer, &QTimer::timeout);
    // start(0) also leaves the timer's interval at 0 afterwards.
    timer->start(0);
    // wait runs the event loop for at most QSignalSpy's default five seconds, and returns false if
    // timeout never came.
    return fired.wait();
}

// The single-row window's rows, each as "name=value".
inline QStringList singleRowShown() {
    QStringList rows;
    // Column 0 holds the name and column 1 the value, so a row holding id and 7 reads as id=7.
    platform::ListBox* list = wResultsDetail::instance()->lstDetail;
    for (int r = 0; r < list->ListCount(); ++r)
        rows << list->Cell(r, 0) + "=" + list->Cell(r, 1);
    return rows;
}

} // namespace testsupport

// Tests name the window's controls often enough for the short form.
using testsupport::ui;
