#pragma once

#include <QPointer>
#include <QWidget>

#include "windows/cAutoUpdate.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The download window: the update's name, a progress bar, the amount received and Cancel. It holds
// the checker whose download it shows and ends that download when it closes.
class wAutoUpdate : public QWidget {
    Q_OBJECT
  public:
    // The window, created and shown when there is none.
    static wAutoUpdate* instance();
    // The window if it exists, without creating it.
    static wAutoUpdate* existing();
    ~wAutoUpdate() override;

    // Takes over the checker (replacing and ending an earlier one).
    void Associate(cAutoUpdate* updater);
    cAutoUpdate* GETpUpdater() const { return Updater; }
    // The bold line above the bar: the update's name, or the error.
    void setTitle(const QString& text);
    // The bar at value of maximum, and the amount received below it.
    void setProgress(int maximum, int value, const QString& amount);

    void btnCancel_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wAutoUpdate();
    void Layout();
    void Event_Open();

    QPointer<cAutoUpdate> Updater;
    QLabel* stTitle = nullptr;
    QProgressBar* pbDownload = nullptr;
    QLabel* stProgress = nullptr;
    QPushButton* btnCancel = nullptr;
};
