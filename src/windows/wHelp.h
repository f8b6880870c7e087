#pragma once

#include "windows/MenuItemAccessors.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSlider;
class tbHelp;

// The help window: one of five fixed help topics, chosen in a popup, in a read-only text field.
// Its toolbar reads the text aloud or prints it; its slider sets the window's transparency. It
// keeps its position under every platform code and carries the program's menus.
class wHelp : public QMainWindow, public MenuItemAccessors<wHelp> {
    Q_OBJECT
  public:
    // The single window, created (and opened) on the first call; callers then show it.
    static wHelp* instance();
    // The window if it exists, without creating it.
    static wHelp* existing();
    ~wHelp() override;

    // The design size of the content area, which is also its minimum.
    static constexpr int kDesignWidth = 461;
    static constexpr int kDesignHeight = 314;
    // A printed page, in points: one block of text per page, inset by the margin.
    static constexpr int kPageWidth = 540;
    static constexpr int kPageHeight = 648;
    static constexpr int kPageMargin = 36;
    static constexpr int kBlockInset = 48;

    // The content area, where every control is placed by the window's coordinates.
    QWidget* content() const { return mContent; }
    // An item (or menu) of the window's menu bar by its name, or nullptr.
    QAction* menuItem(const QString& name) const;

    QGroupBox* grpHelp = nullptr;
    QComboBox* popupHELP = nullptr;
    QPlainTextEdit* edtHelpText = nullptr;
    QSlider* slideTransparency = nullptr;
    tbHelp* tbHelp1 = nullptr;

    void slideTransparency_ValueChanged();
    bool edtHelpText_MouseDown(const QPoint& position);
    void popupHELP_Change();
    void tbHelp1_Action(const QString& itemName);

    // No context menu over the toolbar or the menu bar: the toolbar stays for as long as the window.
    QMenu* createPopupMenu() override { return nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wHelp();
    void Layout();
    void CreateControls();
    void sizeToDesign();
    void Event_Open();
    void Event_Close();
    void sSetupWindow();
    void sGetWindowPosition();
    void sPopulateMenu();
    void sCloseWindow();
    void flipped();
    void sStorePlacement();
    void sSpeak();
    void sPrint();
    void hIntroduction();
    void hQuickStart();
    void hWindows();
    void hMenus();
    void hRemove();

    QString pWindowName = QStringLiteral("wHelp");
    QWidget* mContent = nullptr;
    QMenuBar* mMenuBar = nullptr;
    // The user's close flips the window away first; it goes once the flip has played.
    enum class Closing { No, Flipping, Flipped };
    Closing mClosing = Closing::No;
    bool mInCloseEvent = false;
};
