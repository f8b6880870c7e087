#pragma once

#include <QPointer>
#include <QScrollBar>

class SourceList;

// The vertical scroll bar placed inside a SourceList: it binds itself to that list when it opens
// (when Qt first polishes it), takes over the list's top and bottom edge locks, so that it stretches
// or moves with the list as the list does with its window, and moves the list's content with its
// value.
class SourceListScroller : public QScrollBar {
    Q_OBJECT
  public:
    explicit SourceListScroller(QWidget* parent = nullptr);

    // Runs the opening now unless it has run.
    void open();
    bool isOpened() const { return mOpened; }

  protected:
    bool event(QEvent* e) override;

  private:
    void Event_Open();
    void Event_ValueChanged();

    QPointer<SourceList> target;
    bool mOpened = false;
};
