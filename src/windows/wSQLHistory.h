#pragma once

#include <QDockWidget>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class PillButton;

namespace platform {
class ListBox;
}

// The SQL history drawer: every SQL text the program ran in this run, newest first, with their
// count, a search that marks the rows holding a text, and a double-click that puts a row back into
// the query editor. It hangs at the bottom of the main window.
class wSQLHistory : public QDockWidget {
    Q_OBJECT
  public:
    // The drawer, created on first use and attached to the main window when there is one.
    static wSQLHistory* instance();
    // The drawer if it exists, without creating it.
    static wSQLHistory* existing();
    ~wSQLHistory() override;

    void lstSQLHistory_DoubleClick();
    void pilSearch_ButtonAction();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    wSQLHistory();
    void Layout();
    void placeControls();
    void attachToMainWindow();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();

    QString pWindowName = QStringLiteral("wSQLHistory");
    QWidget* mContent = nullptr;
    QGroupBox* grpSQLHistory = nullptr;
    platform::ListBox* lstSQLHistory = nullptr;
    QLabel* sttRows = nullptr;
    QLineEdit* edtFilter = nullptr;
    PillButton* pilSearch = nullptr;
};
