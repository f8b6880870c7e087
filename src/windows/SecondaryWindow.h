#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <tuple>

class QPushButton;
class PillButton;
namespace platform {
class ListBox;
class RecordSet;
} // namespace platform

// What the windows opened from the main window share: a window of its own over the main window,
// which it goes with, deleted when it closes; a placement kept under the window's key, stored as it
// closes; and the buttons and list walks of their forms.
class SecondaryWindow : public QWidget {
    Q_OBJECT
  public:
    ~SecondaryWindow() override;

    // Shows the window and brings it to the front.
    void Show();

  protected:
    SecondaryWindow(Qt::WindowType type, const QString& name, const QString& windowName);

    // The title, the title bar's buttons besides the title, and the design size, which the window
    // opens at; it may be made no smaller than `minimum`.
    void sFrame(const QString& title, Qt::WindowFlags buttons, const QSize& design, const QSize& minimum);

    void closeEvent(QCloseEvent* event) override;
    void Event_Close();
    // The full form, kept only off the platform code "M"; stored as opaque.
    virtual void sGetWindowPosition();
    virtual void sSetWindowPosition();
    // Off the platform code "M" the window goes without its Close button and takes its kept
    // placement; the hidden button is made taller, as the button row there expects.
    void sPlaceWithoutClose(QPushButton* close);

    // A push button that is never the default, in the system font.
    QPushButton* fButton(const QString& name, const QString& caption, const QRect& place);
    // The button row of a list window: the Clear, Write and Delete pills side by side from `left`, and
    // the Close button at `closeLeft`, which takes the focus only when clicked.
    std::tuple<PillButton*, PillButton*, PillButton*, QPushButton*> fEditButtons(int top, int left,
                                                                                 int closeLeft);

    // Runs `row` for each record (the local store's lists are short: no pause is felt); false when
    // the window went away meanwhile, a row's own step having closed it (the caller must then stop).
    bool fEachRecord(platform::RecordSet& records, const std::function<void()>& row);
    // Runs `row` for each selected row of the list, likewise.
    bool fEachSelectedRow(const platform::ListBox* list, const std::function<void(int)>& row);

    const QString pWindowName;
};
