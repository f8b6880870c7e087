#pragma once

#include <QTextEdit>

// A multi-line text field whose typing limit binds what the user types, pastes and drops, but not
// the text the program sets. An insertion that would pass the limit is refused whole rather than
// cut, so that a pasted script is never stored half.
namespace platform {

class LimitedTextEdit : public QTextEdit {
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
