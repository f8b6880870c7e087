#pragma once

#include <QPlainTextEdit>
#include <QTimer>

// A multi-line plain-text field for scripts of any length. A paste puts the clipboard's plain text
// in with one insertion, as one undo step: the framework's own paste first builds the text into a
// document of its own and then copies it over line by line, which stalls the window for a long
// script.
// Lines of any length stay workable. Wrapping at word boundaries looks, for every wrapped row,
// across the rest of a word that does not fit, which for one word of megabytes (a long literal)
// costs the square of its length at each layout. So while a line longer than kLongLine characters
// is in the text, lines wrap at the edge, wherever it falls. A long line also keeps its layout
// between changes of its text, so that painting and moving the insertion point do not lay it out
// again.
namespace platform {

class ScriptEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kLongLine = 10000;

    explicit ScriptEdit(QWidget* parent = nullptr);

  protected:
    void insertFromMimeData(const QMimeData* source) override;

  private:
    void contentsChange(int from, int removed, int added);
    void wrapAtTheEdge(bool atTheEdge);
    bool holdsLongLine() const;

    // Whether a long line may have gone since the wrapping last followed the text.
    QTimer mRecheck;
};

} // namespace platform
