#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// A multi-line plain-text field for scripts of any length. A paste puts the clipboard's plain text
// straight into the document, as one undo step: the framework's own paste first builds the text into
// a document of its own and then copies it over line by line, which stalls the window for a long
// script. Another program's text on the X11 clipboard is read off the window's thread (the
// framework's clipboard reads it on that thread, in one go); while it is on its way the field counts
// as busy with the paste, as below, and a paste whose text does not come pastes nothing.
// Lines of any length stay workable. Wrapping at word boundaries looks, for every wrapped row,
// across the rest of a word that does not fit, which for one word of megabytes (a long literal)
// costs the square of its length at each layout. So while a line longer than kLongLine characters
// is in the text, lines wrap at the edge, wherever it falls. A long line also keeps its layout
// between changes of its text, so that painting and moving the insertion point do not lay it out
// again.
// A long paste, a long text put in by the program, the removal of a long selection and the reading
// of a long text taken out go over the next turns of the event loop, a few milliseconds at a time,
// so that the window answers throughout; a paste or a removal stays one undo step. Meanwhile the field shows
// a busy cursor and reports its progress, and the user's own edits in it wait their turn: keys, typed text
// and the Edit menu's actions (Undo, Cut, Copy, Paste, Delete, Select All, from the menu bar or the program's
// Edit menu popped up by a right click, which reach the slots below by name) follow in order once the change
// is done, and clicks in the text, which is not yet shown, are ignored. The field offers no
// right-click menu of its own: the framework's acts on the text at once, past that order. A text put
// in meanwhile replaces the change under way and what waited behind it, as it would have replaced
// their outcome; put in by what waited, it leaves what waited after it in its place. A text being
// taken out is never called off: a text put in or expected meanwhile follows it, and the field's end
// has the rest read at once.
namespace platform {

class ClipboardRead;

class ScriptEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kLongLine = 10000;
    // Characters from which a change goes over several turns.
    static constexpr int kPasteInTurns = 65536;

    enum class Change { Paste, Put, Removal, Take };

    explicit ScriptEdit(QWidget* parent = nullptr);
    ~ScriptEdit() override;

    // Puts the text in place of the whole text as setPlainText does: no undo step, the insertion
    // point at the start.
    void putText(const QString& text);
    // A text on its way, read off the window's thread, to be put in as putText does: from now the
    // field counts as loading it, and the user's edits wait for it. putExpected puts it in before
    // them (nothing: they follow on the text as it stands), unless a text put in called it off.
    void expectText();
    void putExpected(const std::optional<QString>& text);
    // Takes the whole text out as the user wrote it (every line end as "\n", every other character
    // as it stands), and then empties the field as putText(QString()) does; `taken` gets the text.
    // Meant to run in the order of the user's edits (inOrder): a long text is read over turns, the
    // field counting as busy, so that what the user does meanwhile follows the emptied field.
    void takeText(std::function<void(const QString&)> taken);
    // A text being taken out is read to its end at once and handed over, and what waited for it
    // follows: for an action that must come after it but cannot wait its turn.
    void takeNow();
    // Whether a change is still going over the turns of the event loop, and which.
    bool changeUnderWay() const { return mChange.has_value(); }
    Change changeKind() const;
    // What the change under way does, as the window says it: "Loading ... 40 %".
    QString changeNote(int percent) const;
    // Runs `action` in the order of the user's edits: at once when nothing waits, else once what
    // waited before it is done, and before what comes after it. A text put in by the user's choice
    // meanwhile calls it off with them.
    void inOrder(std::function<void()> action);

  public Q_SLOTS:
    // The Edit menu reaches these by name; during a change they wait their turn.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    // Takes the selection out, as the Delete key does: a long one over turns.
    void deleteSelection();

  Q_SIGNALS:
    // A change under way has done this share of its work (0 when it starts).
    void changeProgress(int percent);
    void changeEnded();

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Starts reading the clipboard's text off the window's thread, for takeClipboardText, the field
    // busy with the paste meanwhile; false where the framework's clipboard is read at once.
    virtual bool readClipboardLater();
    void takeClipboardText(const std::optional<QString>& text);

  private:
    struct Work {
        Change kind;
        QString text;        // what goes in once the removal is done
        qsizetype done = 0;  // of the text
        QTextCursor removal; // the selection still to go
        QTextCursor cursor;  // where the next piece of text goes
        qsizetype total = 1; // characters to remove and to put in
        bool begun = false;
        bool cleared = false;  // a text put in: the old text has gone
        bool expected = false; // the text is still on its way
        int percent = 0;
        std::function<void(const QString&)> taken = {}; // gets the text read, `done` characters of it
    };

    void await(Change kind);
    void insertAsPasted(const QString& text);
    void pasteText(const QString& text);
    void insertPaste(const QString& text);
    void begin(Work work);
    void showChanges(bool show);
    void showBusy();
    void turn();
    bool step(const QElapsedTimer& clock);
    bool readStep(const QElapsedTimer& clock, qint64 turnMs);
    void end();
    void handOver(Work work);
    bool taking() const;
    void readTheRest();
    Work release();
    void hold(std::function<void()> input);
    void removeOverTurns(const QString& typed);
    void followHeld();
    bool removesLongSelection(const QKeyEvent* event) const;
    void contentsChange(int from, int removed, int added);
    void wrapAtTheEdge(bool atTheEdge);
    bool holdsLongLine() const;

    // Whether a long line may have gone since the wrapping last followed the text.
    QTimer mRecheck;
    std::optional<Work> mChange;
    QTimer mTurns;
    QCursor mCursorBefore;
    // The user's edits that wait for the change under way.
    std::deque<std::function<void()>> mHeld;
    // While one of them is carried out: those still in mHeld came after it.
    bool mFollowing = false;
    std::unique_ptr<ClipboardRead> mClipboardRead;
    // A text expected while a text is taken out, once it has arrived; held with the expectation.
    using Arrival = std::optional<std::optional<QString>>;
    std::weak_ptr<Arrival> mArrival;
};

} // namespace platform
