#pragma once

#include "core/ServerLogon.h"

#include <QString>

namespace platform {
class ListBox;
}

// The catalogue lists of the overview pages: the Oracle page's, then the SQLite page's.
enum class CatalogueList {
    Version,
    Tables,
    Views,
    Sequences,
    Triggers,
    Columns,
    Indexes,
    SQLiteTables,
    SQLiteColumns,
    SQLiteIndexes
};

// The two tabs of the query page.
enum class QueryTab { Query, Results };

// Which objects the Oracle lists show: the user's own, or all the user may see.
enum class FetchChoice { User, All };

// The query editor's text and the part of it selected (none: length 0 at the insertion point).
struct QueryText {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};

// What the session flows show in the main window and read from it: the status line, the busy bar,
// the connection lamp, the results grid and text, the catalogue lists, the editor's text, the fetch
// choice and the server's logon. The window registers itself as the view while it exists; a test
// registers a fake of its own instead.
class SessionView {
  public:
    virtual ~SessionView() = default;
    virtual void showStatus(const QString& text) = 0;
    // Adds a note to what the status line shows.
    virtual void addToStatus(const QString& note) = 0;
    virtual QString statusShown() const = 0;
    // The busy bar: shown, running without an end, while a session works.
    virtual void showBusy(bool busy) = 0;
    // The lamp: green once a connect succeeded, red while no session is open.
    virtual void showConnected(bool connected) = 0;
    virtual bool connectedShown() const = 0;

    // The grid a query's or a script's rows go to.
    virtual platform::ListBox* resultsGrid() = 0;
    // The results' Text tab: a LOB's text.
    virtual void showResultText(const QString& text) = 0;
    virtual void showQueryTab(QueryTab tab) = 0;
    virtual platform::ListBox* catalogueList(CatalogueList list) = 0;
    virtual QueryText queryText() const = 0;
    virtual FetchChoice fetchChoice() const = 0;
    virtual ServerLogon serverLogon() const = 0;

    // The registered view; nullptr while there is none (the window was closed).
    static SessionView* current();
    static void SETpView(SessionView* view);
    // That list of the registered view; nullptr while there is none.
    static platform::ListBox* currentList(CatalogueList list);
};
