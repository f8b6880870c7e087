#pragma once

#include "windows/SecondaryWindow.h"

#include <QString>

class QLabel;
class QPushButton;

// The About window: the program's name, its sub-title and a version line of the version, the
// platform code and the build stamp. It keeps its placement only off the platform code "M".
class wAbout : public SecondaryWindow {
    Q_OBJECT
  public:
    // The single window, created (and opened) on the first call; callers then show it.
    static wAbout* instance();
    // The window if it exists, without creating it.
    static wAbout* existing();
    ~wAbout() override;

    static constexpr int kDesignWidth = 300;
    static constexpr int kDesignHeight = 176;
    // Off the platform code "M" the window has no Close button and is this high.
    static constexpr int kHeightWithoutButton = 296;

    // "version - platform code - build stamp".
    static QString fVersionLine();

    QLabel* sttProgramName = nullptr;
    QLabel* sttProgramSubName = nullptr;
    QLabel* sttVersion = nullptr;
    QPushButton* btnClose = nullptr;

    void btnClose_Action();

  private:
    wAbout();
    void Layout();
    void CreateControls();
    void Event_Open();
};
