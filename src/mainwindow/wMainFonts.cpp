// The main window's four font menus: font and size of the query editor's selection, and font and
// size of the whole results grid. The editor is reached through its text cursor and character
// formats only, which every styled editor offers.
#include "mainwindow/wMain.h"

#include "platform/BevelButton.h"
#include "platform/ListBox.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// A grid row is this much taller than the grid's text size.
constexpr int kRowHeightOverTextSize = 9;

// Read once: a font installed while the program runs does not appear.
const QStringList& installedFonts() {
    static const QStringList families = QFontDatabase::families();
    return families;
}

// Filled while the window opens, in one go: a row is a menu item, a few microseconds, so even a
// desktop with thousands of fonts fills its list in a few milliseconds.
void addRows(platform::BevelButton* button, const QStringList& rows) {
    for (const QString& row : rows)
        button->AddRow(row);
}

// A font's size in whole points, also for a font sized in pixels: never 0.
QString sizeText(const QFont& font) {
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    return QString::number(points);
}

// The font the selection shows: that of its first character (of the insertion point without a
// selection), with what the text leaves unset taken from the editor's own font.
QFont selectionFont(const QTextCursor& selection, const QFont& editorFont) {
    QTextCursor first(selection);
    if (selection.hasSelection()) {
        // A cursor reports the format of the character before it.
        first.setPosition(selection.selectionStart());
        first.setPosition(selection.selectionStart() + 1);
    }
    return first.charFormat().font().resolve(editorFont);
}

// Two steps, as the menus do everywhere: the caption takes the row chosen, then the caption is read
// back and applied.
QString captionFromChoice(platform::BevelButton* button) {
    button->setCaption(button->List(button->MenuValue()));
    return button->Caption();
}

template <typename Editor> void mergeIntoSelection(Editor* editor, const QTextCharFormat& change) {
    QTextCursor cursor = editor->textCursor();
    // Without a selection the change applies to what is typed next at the insertion point.
    cursor.mergeCharFormat(change);
    editor->setTextCursor(cursor);
}
} // namespace

const QStringList& wMain::fEditorSizes() {
    static const QStringList sizes{"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24"};
    return sizes;
}

const QStringList& wMain::fGridSizes() {
    static const QStringList sizes{"6", "8", "9", "10", "11", "12", "13", "14", "16", "18"};
    return sizes;
}

void wMain::sOpenFontMenus() {
    bbFontType_Open();
    bbFontSize_Open();
    bbFontTypeList_Open();
    bbFontSizeList_Open();
    connect(bbFontType, &platform::BevelButton::Action, this, &wMain::bbFontType_Action);
    connect(bbFontSize, &platform::BevelButton::Action, this, &wMain::bbFontSize_Action);
    connect(bbFontTypeList, &platform::BevelButton::Action, this, &wMain::bbFontTypeList_Action);
    connect(bbFontSizeList, &platform::BevelButton::Action, this, &wMain::bbFontSizeList_Action);
}

// ---- Query editor ---------------------------------------------------------------------------------

void wMain::bbFontType_Open() {
    addRows(bbFontType, installedFonts());
    bbFontType->setCaption(
        selectionFont(edtQuery->textCursor(), edtQuery->document()->defaultFont()).family());
}

void wMain::bbFontType_Action() {
    QTextCharFormat change;
    change.setFontFamilies({captionFromChoice(bbFontType)});
    mergeIntoSelection(edtQuery, change);
}

void wMain::bbFontSize_Open() {
    addRows(bbFontSize, fEditorSizes());
    bbFontSize->setCaption(
        sizeText(selectionFont(edtQuery->textCursor(), edtQuery->document()->defaultFont())));
}

void wMain::bbFontSize_Action() {
    const double size = captionFromChoice(bbFontSize).toDouble();
    if (size <= 0)
        return;
    QTextCharFormat change;
    change.setFontPointSize(size);
    mergeIntoSelection(edtQuery, change);
}

// ---- Results grid ---------------------------------------------------------------------------------

void wMain::bbFontTypeList_Open() {
    addRows(bbFontTypeList, installedFonts());
    bbFontTypeList->setCaption(lstResults->TextFont());
}

void wMain::bbFontTypeList_Action() {
    lstResults->setTextFont(captionFromChoice(bbFontTypeList));
}

void wMain::bbFontSizeList_Open() {
    addRows(bbFontSizeList, fGridSizes());
    const int size = lstResults->TextSize();
    bbFontSizeList->setCaption(size > 0 ? QString::number(size) : sizeText(lstResults->font()));
}

void wMain::bbFontSizeList_Action() {
    const int size = captionFromChoice(bbFontSizeList).toInt();
    if (size <= 0)
        return;
    lstResults->setTextSize(size);
    lstResults->setDefaultRowHeight(size + kRowHeightOverTextSize);
}
