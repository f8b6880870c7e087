#pragma once

#include "platform/ScriptEdit.h"

// A multi-line text field whose typing limit binds what the user types, pastes and drops, but not
// the text the program sets. An insertion that would pass the limit is refused whole rather than
// cut, so that a pasted script is never stored half. It is a script field: a long text set by the
// program goes in over turns, and input meanwhile is checked when its turn comes.
namespace platform {

class LimitedTextEdit : public ScriptEdit {
    Q_OBJECT
  public:
    explicit LimitedTextEdit(QWidget* parent = nullptr);

    // 0 means no limit.
    int typingLimit() const { return mLimit; }
    void setTypingLimit(int maxChars) { mLimit = maxChars; }
    // True when inserting this many characters in place of the selection keeps within the limit.
    bool fRoomFor(qsizetype insertedChars) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    int mLimit = 0;
};

} // namespace platform
