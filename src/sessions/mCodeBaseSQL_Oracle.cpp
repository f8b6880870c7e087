/*
 * Builds each Oracle catalogue query as an Sql value and runs it on OracleSession::current().
 * NamedSql assembles a text from fixed pieces and user-chosen names, so one build yields both the
 * history text, with the names as quoted literals, and the server text, with ? marks plus the list
 * of names to bind. Each fFetch* only builds; its SQL_f_Oracle_* twin runs the build through
 * selectHere, which is sBegin, fSelect and sEnd on one thread, while other callers can run the
 * three steps apart. The user's own query and command skip NamedSql and run the typed text as it
 * is.
 */
#include "sessions/mCodeBaseSQL_Oracle.h"

#include "core/mCodebaseStd.h"
#include "platform/JdbcResultSet.h"
#include "sessions/OracleSession.h"
#include "sessions/SessionMessages.h"
#include "sessions/StatementText.h"

namespace mCodeBaseSQL_Oracle {

namespace {

// An SQL text around its names: the names go between the pieces, bound as values when the text
// runs, and written as quoted literals where the text is shown.
struct NamedSql {
    // Starts with one empty piece, so pieces always holds one more entry than names: piece i comes
    // before name i, and the last piece follows the last name. as() relies on that count.
    QStringList pieces{QString()};
    // Bound in order to the ? marks, one per name.
    QStringList names;

    // Appends to the piece after the latest name, so consecutive text() calls join into one piece.
    NamedSql& text(const QString& more) {
        pieces.last() += more;
        return *this;
    }
    // Starts a new empty piece after recording the name; the name itself never enters the pieces.
    NamedSql& name(const QString& value) {
        names << value;
        pieces << QString();
        return *this;
    }
    // The object's owner; the session's own objects are those of USER.
    NamedSql& owner(const QString& value) {
        // An empty owner becomes the keyword USER in the text, not a bound value, so the bind
        // count drops by one: detail() yields two binds for a named owner and one for an empty
        // one.
        return value.isEmpty() ? text(QStringLiteral("USER")) : name(value);
    }

    // Example from fFetchColumns("EMP", ""): pieces are ["SELECT … table_name = ", " AND owner =
    // USER ORDER BY column_id"] and names ["EMP"]. The bound text joins the pieces with "?" (…
    // table_name = ? AND owner = USER …), while the shown text puts EMP, quoted by
    // StatementText::fQuoted, in the ? mark's place.
    Sql as(const char* routine) const {
        QString shownText = pieces.first();
        for (int i = 0; i < names.size(); ++i)
            shownText += StatementText::fQuoted(names[i]) + pieces[i + 1];
        return Sql{routine, shownText, pieces.join(QStringLiteral("?")), names};
    }
};

// For texts with no names: the shown and bound texts are the same string, and nothing is bound.
Sql plain(const char* routine, const QString& sql) {
    return Sql{routine, sql, sql, {}};
}

// Any fetchChoice other than 1, not only 0, picks the user's own text.
Sql byChoice(const char* routine, int fetchChoice, const QString& userSql, const QString& allSql) {
    return plain(routine, fetchChoice == 1 ? allSql : userSql);
}

// "SELECT * FROM <view> WHERE <column> = '<name>' AND <ownerColumn> = '<owner>'"
Sql detail(const char* routine, const QString& view, const QString& column, const QString& ownerColumn,
           const QString& name, const QString& owner) {
    // The view and column names are spliced into the text, because a bind can only stand for a
    // value; only name and owner become binds.
    return NamedSql()
        .text("SELECT * FROM " + view + " WHERE " + column + " = ")
        .name(name)
        .text(" AND " + ownerColumn + " = ")
        .owner(owner)
        .as(routine);
}

// "SELECT DBMS_METADATA.GET_DDL('<kind>','<name>','<owner>') FROM dual"
Sql ddl(const char* routine, const QString& kind, const QString& name, const QString& owner) {
    // kind is spliced between quotes as part of the text, so GET_DDL's second and third arguments
    // arrive as ?,? or as ?,USER when the owner is empty.
    return NamedSql()
        .text("SELECT DBMS_METADATA.GET_DDL('" + kind + "',")
        .name(name)
        .text(QStringLiteral(","))
        .owner(owner)
        .text(QStringLiteral(") FROM dual"))
        .as(routine);
}

OracleSession& session() {
    return OracleSession::current();
}

// The whole of a routine on the calling thread, for callers that wait for it.
ResultSet selectHere(const Sql& sql) {
    // Returns nullptr without running anything when sBegin refused; otherwise it returns the
    // select's rows, after sEnd has shown any failure.
    if (!sBegin(sql))
        return nullptr;
    OracleWork::Selected selected = fSelect(session(), sql);
    sEnd(sql, selected.result);
    return std::move(selected.rows);
}

} // namespace

// The text enters the SQL history even when nothing runs, so the history also records attempts
// that were turned away.
bool sBegin(const Sql& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql.shown);
    // A closed session's connection is never asked: the list or window that wanted the rows is told.
    if (session().isOpen())
        return true;
    SessionMessages::sWarnInvalidSqlNotConnected(sql.routine);
    return false;
}

// The ? text and the names travel separately, so no name is ever part of the SQL the server
// parses.
OracleWork::Selected fSelect(OracleSession& oracle, const Sql& sql) {
    return oracle.select(sql.bound, sql.binds);
}

// JavaUtil::sReportFailure goes first; when it returns true, its warning stands alone, and only
// otherwise does the routine-named Invalid SQL warning appear.
void sEnd(const Sql& sql, const SessionWork::Result& result) {
    if (result.ok())
        return;
    // A connection lost on the way has closed the session with its own warning.
    if (JavaUtil::sReportFailure(JavaUtil::kSelectErrorPrefix, result))
        return;
    SessionMessages::sWarnInvalidSql(sql.routine);
}

// A fixed text: nothing from the caller goes into it.
Sql fFetchVersion() {
    return plain("SQL_f_Oracle_FetchVersion", QStringLiteral("SELECT banner FROM v$version"));
}

ResultSet SQL_f_Oracle_FetchVersion() {
    return selectHere(fFetchVersion());
}

// The two texts differ in width: choice 1 returns name and owner columns, any other value returns
// names only, so readers of the rows must follow the same choice.
Sql fFetchTables(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchTables", fetchChoice,
                    QStringLiteral("SELECT table_name FROM user_tables ORDER BY table_name"),
                    QStringLiteral("SELECT table_name, owner FROM all_tables ORDER BY table_name, owner"));
}

ResultSet SQL_f_Oracle_FetchTables(int fetchChoice) {
    return selectHere(fFetchTables(fetchChoice));
}

Sql fFetchViews(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchViews", fetchChoice,
                    QStringLiteral("SELECT view_name FROM user_views ORDER BY view_name"),
                    QStringLiteral("SELECT view_name, owner FROM all_views ORDER BY view_name, owner"));
}

ResultSet SQL_f_Oracle_FetchViews(int fetchChoice) {
    return selectHere(fFetchViews(fetchChoice));
}

Sql fFetchSequences(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchSequences", fetchChoice,
                    QStringLiteral("SELECT sequence_name FROM user_sequences ORDER BY sequence_name"),
                    QStringLiteral("SELECT sequence_name, sequence_owner FROM all_sequences ORDER BY "
                                   "sequence_name, sequence_owner"));
}

ResultSet SQL_f_Oracle_FetchSequences(int fetchChoice) {
    return selectHere(fFetchSequences(fetchChoice));
}

// The only list here sorted by name in descending order.
Sql fFetchTriggers(int fetchChoice) {
    return byChoice(
        "SQL_f_Oracle_FetchTriggers", fetchChoice,
        QStringLiteral("SELECT trigger_name FROM user_triggers ORDER BY trigger_name DESC"),
        QStringLiteral("SELECT trigger_name, owner FROM all_triggers ORDER BY trigger_name DESC, owner"));
}

ResultSet SQL_f_Oracle_FetchTriggers(int fetchChoice) {
    return selectHere(fFetchTriggers(fetchChoice));
}

// The aliases fix the column headings the rows come back with; the rows follow column_id, the
// table's own column order.
Sql fFetchColumns(const QString& tableName, const QString& owner) {
    return NamedSql()
        .text(QStringLiteral("SELECT column_name AS Name, data_type AS DType, data_precision AS Prec, "
                             "data_scale AS Scale, nullable AS Nulls FROM all_tab_columns WHERE "
                             "table_name = "))
        .name(tableName)
        .text(QStringLiteral(" AND owner = "))
        .owner(owner)
        .text(QStringLiteral(" ORDER BY column_id"))
        .as("SQL_f_Oracle_FetchColumns");
}

ResultSet SQL_f_Oracle_FetchColumns(const QString& tableName, const QString& owner) {
    return selectHere(fFetchColumns(tableName, owner));
}

// Filters on table_owner, the owner of the indexed table, and sorts by the IType alias first, then
// Name.
Sql fFetchIndexes(const QString& tableName, const QString& owner) {
    return NamedSql()
        .text(QStringLiteral("SELECT index_name AS Name, index_type AS IType, uniqueness as UNI FROM "
                             "all_indexes WHERE table_name = "))
        .name(tableName)
        .text(QStringLiteral(" AND table_owner = "))
        .owner(owner)
        .text(QStringLiteral(" ORDER BY IType,Name"))
        .as("SQL_f_Oracle_FetchIndexes");
}

ResultSet SQL_f_Oracle_FetchIndexes(const QString& tableName, const QString& owner) {
    return selectHere(fFetchIndexes(tableName, owner));
}

Sql fFetchTableDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchTableDetail", "all_tables", "table_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchTableDetail(const QString& name, const QString& owner) {
    return selectHere(fFetchTableDetail(name, owner));
}

Sql fFetchTableMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchTableMetaData", "TABLE", name, owner);
}

ResultSet SQL_f_Oracle_FetchTableMetaData(const QString& name, const QString& owner) {
    return selectHere(fFetchTableMetaData(name, owner));
}

// Sequences keep their owner in sequence_owner, hence the different owner column.
Sql fFetchSequenceDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchSequenceDetail", "all_sequences", "sequence_name", "sequence_owner",
                  name, owner);
}

ResultSet SQL_f_Oracle_FetchSequenceDetail(const QString& name, const QString& owner) {
    return selectHere(fFetchSequenceDetail(name, owner));
}

Sql fFetchSequenceMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchSequenceMetaData", "SEQUENCE", name, owner);
}

ResultSet SQL_f_Oracle_FetchSequenceMetaData(const QString& name, const QString& owner) {
    return selectHere(fFetchSequenceMetaData(name, owner));
}

// Here the filter is on the index's own owner column, unlike fFetchIndexes, which filters on
// table_owner.
Sql fFetchIndexDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchIndexDetail", "all_indexes", "index_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchIndexDetail(const QString& name, const QString& owner) {
    return selectHere(fFetchIndexDetail(name, owner));
}

Sql fFetchIndexMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchIndexMetaData", "INDEX", name, owner);
}

ResultSet SQL_f_Oracle_FetchIndexMetaData(const QString& name, const QString& owner) {
    return selectHere(fFetchIndexMetaData(name, owner));
}

Sql fFetchViewDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchViewDetail", "all_views", "view_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchViewDetail(const QString& name, const QString& owner) {
    return selectHere(fFetchViewDetail(name, owner));
}

Sql fFetchViewMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchViewMetaData", "VIEW", name, owner);
}

ResultSet SQL_f_Oracle_FetchViewMetaData(const QString& name, const QString& owner) {
    return selectHere(fFetchViewMetaData(name, owner));
}

Sql fFetchTriggerDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchTriggerDetail", "all_triggers", "trigger_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchTriggerDetail(const QString& name, const QString& owner) {
    return selectHere(fFetchTriggerDetail(name, owner));
}

Sql fFetchTriggerMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchTriggerMetaData", "TRIGGER", name, owner);
}

ResultSet SQL_f_Oracle_FetchTriggerMetaData(const QString& name, const QString& owner) {
    return selectHere(fFetchTriggerMetaData(name, owner));
}

// Column and table are always bound and the owner is bound or USER: column ID of the session's own
// table EMP binds ["ID", "EMP"].
Sql fFetchColumnDetail(const ColumnOfTable& column) {
    return NamedSql()
        .text(QStringLiteral("SELECT * FROM all_tab_columns WHERE column_name = "))
        .name(column.column)
        .text(QStringLiteral(" AND table_name = "))
        .name(column.table)
        .text(QStringLiteral(" AND owner = "))
        .owner(column.owner)
        .as("SQL_f_Oracle_FetchColumnDetail");
}

ResultSet SQL_f_Oracle_FetchColumnDetail(const ColumnOfTable& column) {
    return selectHere(fFetchColumnDetail(column));
}

// Runs the typed text unchanged, with no binds. Unlike the catalogue routines, it has no
// routine-named warning: sReportFailure is its only message, its answer is ignored, and the rows
// object is returned either way.
ResultSet SQL_f_Oracle_Query(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    // Only a session lost on the way gets here closed; its warning has been shown.
    if (!session().isOpen())
        return nullptr;
    OracleWork::Selected selected = session().select(sql);
    JavaUtil::sReportFailure(JavaUtil::kSelectErrorPrefix, selected.result);
    return std::move(selected.rows);
}

// Tells two closed states apart. With no connection object at all, the invalid-statement warning
// is shown; with a connection that exists but a closed session, false comes back silently.
bool fCommandMayRun() {
    if (!session().connection()) {
        SessionMessages::sWarnInvalidStatement();
        return false;
    }
    // The session was lost while a script ran: its warning has been shown, the rest does not run.
    return session().isOpen();
}

// The 0 or -1 comes from result.ok() alone, whatever sReportFailure returns.
int sCommandEnd(const SessionWork::Result& result) {
    // A statement Java refused is not counted as run.
    JavaUtil::sReportFailure(JavaUtil::kExecuteErrorPrefix, result);
    return result.ok() ? 0 : -1;
}

// The history is updated before the checks, so a command that is turned away still appears in it.
int SQL_f_Oracle_Command(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    if (!fCommandMayRun())
        return -1;
    return sCommandEnd(session().command(sql));
}

} // namespace mCodeBaseSQL_Oracle
