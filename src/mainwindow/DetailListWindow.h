#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
namespace platform {
class ListBox;
class TabPanel;
} // namespace platform

// What the object-detail and single-row windows share: a Close button, a tab panel with the given
// pages, a two-column list of name and value pairs on its first page, and a placement kept under
// the window's key.
class DetailListWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDesignWidth = 700;
    static constexpr int kDesignHeight = 500;

    QPushButton* btnClose = nullptr;
    platform::TabPanel* tabDetail = nullptr;
    platform::ListBox* lstDetail = nullptr;

    // Closes the window.
    void btnClose_Action();

  protected:
    DetailListWindow(QWidget* parent, const QString& windowName, const QString& title,
                     const QStringList& tabs);
    void closeEvent(QCloseEvent* event) override;
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();
    // A rectangle given in window coordinates, on the tab panel's pages.
    static QRect onPage(int left, int top, int width, int height);

  private:
    QString pWindowName;
};
