#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QTimer;
class PillButton;

namespace platform {
class ListBox;
}

// The SQL history drawer: every SQL text the program ran in this run, newest first, with their
// count, a search that marks the rows holding a text, and a double-click that offers a row back to
// the query editor. The main window hangs it at its bottom. It shows the history feed's texts: those
// recorded before it existed when it opens, each new one as it is recorded.
class wSQLHistory : public QDockWidget {
    Q_OBJECT
  public:
    // The drawer, created on first use.
    static wSQLHistory* instance();
    // The drawer if it exists, without creating it.
    static wSQLHistory* existing();
    ~wSQLHistory() override;

    // Docks the drawer at the bottom of the window and shows it.
    void attachTo(QMainWindow* window);
    // The rows' texts, newest first.
    QStringList texts() const;

    void lstSQLHistory_DoubleClick();
    void pilSearch_ButtonAction();

  Q_SIGNALS:
    // A row was double-clicked: its text is on the clipboard and is meant for the query editor.
    void EntryChosen(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    wSQLHistory();
    void Layout();
    void placeControls();
    void addText(const QString& text);
    void showCount();
    void searchSlice();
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
    // The search under way: its text, the next row it looks at, and the turn of the event loop that
    // goes on with it (a child of the drawer, so that a drawer closed meanwhile ends it).
    QString mSearchText;
    int mSearchNext = 0;
    QTimer* mSearching = nullptr;
};
