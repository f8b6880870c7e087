#pragma once

#include "windows/SecondaryWindow.h"

#include <QString>

class QGroupBox;
class QPushButton;
class QSlider;
namespace platform {
class ListBox;
}

// "Window Settings": every window placement in the local store, one row each, with Delete for the
// selected one; its slider sets this window's own transparency, stored when it closes.
class wViewWinSettings : public SecondaryWindow {
    Q_OBJECT
  public:
    // The open window, or a new one (opened and shown) when there is none.
    static wViewWinSettings* instance();
    // The window if it exists, without creating it.
    static wViewWinSettings* existing();
    ~wViewWinSettings() override;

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

  private:
    wViewWinSettings();
    void Layout();
    void CreateControls();
    void Event_Open();
    // Always kept, with the slider's transparency.
    void sGetWindowPosition() override;
    void sSetWindowPosition() override;
    void sShowWindows();
};
