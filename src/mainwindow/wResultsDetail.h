#pragma once

#include <QWidget>

class QPushButton;
namespace platform {
class ListBox;
class TabPanel;
} // namespace platform

// "View Single Row": one row of the results grid as heading and value pairs.
class wResultsDetail : public QWidget {
    Q_OBJECT
  public:
    // The single window, created (and shown) on the first call after it was closed.
    static wResultsDetail* instance();
    static wResultsDetail* existing();

    QPushButton* btnClose = nullptr;
    platform::TabPanel* tabDetail = nullptr;
    platform::ListBox* lstDetail = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wResultsDetail();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();

    QString pWindowName = QStringLiteral("wResultsDetail");
};
