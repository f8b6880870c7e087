#include "mainwindow/SessionTask.h"

#include "platform/ActivityGuard.h"
#include "platform/ListBox.h"
#include "sessions/SessionRunner.h"

#include <QEventLoop>
#include <QPointer>

namespace SessionTask {

namespace {

bool pWaiting = false;

void showColumns(platform::ListBox* list, ListFeed::Shape shape, const QStringList& names) {
    if (shape == ListFeed::Shape::List)
        return;
    list->setColumnCount(int(names.size()) + 1);
    list->setHeading(0, QStringLiteral("Row"));
    for (int i = 0; i < names.size(); ++i)
        list->setHeading(i + 1,
                         shape == ListFeed::Shape::GridUpperCaseHeadings ? names[i].toUpper() : names[i]);
}

} // namespace

Guard fBegin() {
    auto guard = std::make_shared<platform::ActivityGuard>();
    return guard->acquired() ? guard : nullptr;
}

bool fBusy() {
    return platform::ActivityGuard::busy();
}

bool sRunAndWait(Session& session, std::function<void()> work) {
    auto ended = std::make_shared<bool>(false);
    QEventLoop wait;
    QPointer<QEventLoop> waiting(&wait);
    if (!session.runner().start(std::move(work), [ended, waiting] {
            *ended = true;
            if (waiting)
                waiting->quit();
        }))
        return false;
    const bool outer = pWaiting;
    pWaiting = true;
    if (!*ended)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    pWaiting = outer;
    return true;
}

bool fWaiting() {
    return pWaiting;
}

void sRun(Session& session, const Guard& guard, std::function<void()> work, std::function<void()> then) {
    session.runner().start(std::move(work), [guard, then = std::move(then)] {
        if (then)
            then();
    });
}

ListFeed::ListFeed(Session& session, platform::ListBox* list, Shape shape)
    : mRunner(session.runner()),
      mSink(
          shape != Shape::List,
          [&runner = mRunner, target = QPointer<platform::ListBox>(list), shape](const QStringList& names) {
              runner.post([target, shape, names] {
                  if (target)
                      showColumns(target, shape, names);
              });
          },
          [&runner = mRunner, target = QPointer<platform::ListBox>(list)](platform::RowStore&& block) {
              runner.post([target, block = std::move(block)]() mutable {
                  if (target)
                      target->AddRows(std::move(block));
              });
          }) {}

bool ListFeed::yield() {
    mSink.handOverIfDue();
    return !mRunner.stopping();
}

} // namespace SessionTask
