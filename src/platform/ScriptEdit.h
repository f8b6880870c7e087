#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <optional>

// A multi-line plain-text field for scripts of any length. A paste puts the clipboard's plain text
// straight into the document, as one undo step: the framework's own paste first builds the text into
// a document of its own and then copies it over line by line, which stalls the window for a long
// script.
// Lines of any length stay workable. Wrapping at word boundaries looks, for every wrapped row,
// across the rest of a word that does not fit, which for one word of megabytes (a long literal)
// costs the square of its length at each layout. So while a line longer than kLongLine characters
// is in the text, lines wrap at the edge, wherever it falls. A long line also keeps its layout
// between changes of its text, so that painting and moving the insertion point do not lay it out
// again.
// A long paste goes in over the next turns of the event loop, a few milliseconds of lines at a time,
// as one undo step: the clipboard's transfer and the growth of the document would otherwise stall the
// window together, for as long as the script is long. Until it is all in, any input or close puts the
// rest in first, so that nothing the user does next finds the text without it.
namespace platform {

class ScriptEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kLongLine = 10000;
    // Characters from which a paste goes in over several turns.
    static constexpr int kPasteInTurns = 65536;

    explicit ScriptEdit(QWidget* parent = nullptr);

    // Whether a paste is still going in over the turns of the event loop.
    bool pasteUnderWay() const;
    // Puts in at once what is left of such a paste, if any.
    void finishPaste();

  protected:
    void insertFromMimeData(const QMimeData* source) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Paste {
        QString text;
        qsizetype done = 0;
        QTextCursor cursor; // where the next piece goes
        bool begun = false;
    };

    void insertPaste(const QString& text);
    void pasteTurn();
    void pastePieces(const QElapsedTimer* turn);
    void contentsChange(int from, int removed, int added);
    void wrapAtTheEdge(bool atTheEdge);
    bool holdsLongLine() const;

    // Whether a long line may have gone since the wrapping last followed the text.
    QTimer mRecheck;
    std::optional<Paste> mPaste;
    QTimer mPasteTurns;
    bool mInserting = false;
};

} // namespace platform
