#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QPushButton;
class QSlider;
namespace platform {
class ListBox;
}

// "Window Settings": every window placement in the local store, one row each, with Delete for the
// selected one; its slider sets this window's own transparency, stored when it closes.
class wViewWinSettings : public QWidget {
    Q_OBJECT
  public:
    // The open window, or a new one (opened and shown) when there is none.
    static wViewWinSettings* instance();
    // The window if it exists, without creating it.
    static wViewWinSettings* existing();
    ~wViewWinSettings() override;

    // Shows the window and brings it to the front.
    void Show();

    static constexpr int kDesignWidth = 568;
    static constexpr int kDesignHeight = 272;
    static inline const QString kHeadings = QStringLiteral("Name\tHeight\tWidth\tLeft\tTop\tTransP");

    QGroupBox* grpBox1 = nullptr;
    platform::ListBox* lstWindows = nullptr;
    QSlider* slideTransparency = nullptr;
    QPushButton* btnDelete = nullptr;

    void lstWindows_Change();
    void slideTransparency_ValueChanged();
    void btnDelete_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wViewWinSettings();
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();
    void sShowWindows();

    QString pWindowName = QStringLiteral("wIViewWinSettings");
};
