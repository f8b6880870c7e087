#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
namespace platform {
class ListBox;
class TabPanel;
} // namespace platform

// "Further Information": one catalogue object's dictionary rows as name and value pairs on its
// "Detail" tab and its DDL on its "MetaData" tab. The object-detail fetches fill it; the window
// only closes itself.
class wDetail : public QWidget {
    Q_OBJECT
  public:
    // The single window, created and shown on the first call (and after the user closed it).
    static wDetail* instance();
    // The window if it exists, without creating it.
    static wDetail* existing();
    ~wDetail() override;

    static constexpr int kDesignWidth = 700;
    static constexpr int kDesignHeight = 500;

    QPushButton* btnClose = nullptr;
    platform::TabPanel* tabDetail = nullptr;
    platform::ListBox* lstDetail = nullptr;
    QPlainTextEdit* edtMetaData = nullptr;

    void btnClose_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wDetail();
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();

    QString pWindowName = QStringLiteral("wDetail");
};
