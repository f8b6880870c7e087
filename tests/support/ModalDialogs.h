#pragma once

// What the tests of dialogs and waits share: a modal dialog shown as the program shows one, and a
// count of the timers that fire meanwhile.
#include "platform/Modals.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <functional>
#include <optional>

namespace testsupport {

// Shows an application-modal dialog, the window behind blocked by the framework, until
// `whileShown` has run from its event loop; then answers it. `ours`: shown as the program's dialogs
// layer shows one (which says so); else a dialog that layer does not know of.
inline void showModal(const std::function<void(QDialog&)>& whileShown, bool ours = true) {
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    std::optional<platform::ModalShown> modal;
    if (ours)
        modal.emplace();
    QTimer::singleShot(0, &box, [&] {
        whileShown(box);
        QTimer::singleShot(0, &box, &QDialog::accept);
    });
    box.exec();
}

// Counts the timers of the program's that fire while it lives (a QTimer, or a single shot that
// waits): a step that looks again and again (a lister that never rests, a poll every 50 ms) shows
// here. The framework's own animations (a busy bar) are not the program's steps and are left out.
class TimerCount : public QObject {
  public:
    TimerCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer &&
            (qobject_cast<QTimer*>(watched) ||
             qstrcmp(watched->metaObject()->className(), "QSingleShotTimer") == 0))
            ++count;
        return false;
    }
};

} // namespace testsupport
