#include "sessions/mCodeBaseSQL_Oracle.h"

#include "core/mCodebaseStd.h"
#include "platform/JdbcResultSet.h"
#include "sessions/SessionMessages.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_Oracle.h"

namespace mCodeBaseSQL_Oracle {

namespace {

// An SQL text around its names: the names go between the pieces, bound as values when the text
// runs, and written as quoted literals where the text is shown.
struct NamedSql {
    QStringList pieces{QString()};
    QStringList names;

    NamedSql& text(const QString& more) {
        pieces.last() += more;
        return *this;
    }
    NamedSql& name(const QString& value) {
        names << value;
        pieces << QString();
        return *this;
    }
    // The object's owner; the session's own objects are those of USER.
    NamedSql& owner(const QString& value) {
        return value.isEmpty() ? text(QStringLiteral("USER")) : name(value);
    }

    QString bound() const { return pieces.join(QStringLiteral("?")); }
    QString shown() const {
        QString shownText = pieces.first();
        for (int i = 0; i < names.size(); ++i)
            shownText += StatementText::fQuoted(names[i]) + pieces[i + 1];
        return shownText;
    }
};

bool sessionOpen() {
    return mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
}

ResultSet select(const char* routine, const NamedSql& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql.shown());
    // A closed session's connection is never asked: the list or window that wanted the rows is told.
    if (!sessionOpen()) {
        SessionMessages::sWarnInvalidSqlNotConnected(routine);
        return nullptr;
    }
    ResultSet rows =
        JavaUtil::SelectSQL(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql.bound(), sql.names);
    // A connection lost on the way has closed the session with its own warning.
    if (!rows && sessionOpen())
        SessionMessages::sWarnInvalidSql(routine);
    return rows;
}

ResultSet select(const char* routine, const QString& sql) {
    return select(routine, NamedSql().text(sql));
}

ResultSet byChoice(const char* routine, int fetchChoice, const QString& userSql, const QString& allSql) {
    return select(routine, fetchChoice == 1 ? allSql : userSql);
}

// "SELECT * FROM <view> WHERE <column> = '<name>' AND <ownerColumn> = '<owner>'"
ResultSet detail(const char* routine, const QString& view, const QString& column, const QString& ownerColumn,
                 const QString& name, const QString& owner) {
    return select(routine, NamedSql()
                               .text("SELECT * FROM " + view + " WHERE " + column + " = ")
                               .name(name)
                               .text(" AND " + ownerColumn + " = ")
                               .owner(owner));
}

// "SELECT DBMS_METADATA.GET_DDL('<kind>','<name>','<owner>') FROM dual"
ResultSet ddl(const char* routine, const QString& kind, const QString& name, const QString& owner) {
    return select(routine, NamedSql()
                               .text("SELECT DBMS_METADATA.GET_DDL('" + kind + "',")
                               .name(name)
                               .text(QStringLiteral(","))
                               .owner(owner)
                               .text(QStringLiteral(") FROM dual")));
}

} // namespace

ResultSet SQL_f_Oracle_FetchVersion() {
    return select("SQL_f_Oracle_FetchVersion", QStringLiteral("SELECT banner FROM v$version"));
}

ResultSet SQL_f_Oracle_FetchTables(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchTables", fetchChoice,
                    QStringLiteral("SELECT table_name FROM user_tables ORDER BY table_name"),
                    QStringLiteral("SELECT table_name, owner FROM all_tables ORDER BY table_name, owner"));
}

ResultSet SQL_f_Oracle_FetchViews(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchViews", fetchChoice,
                    QStringLiteral("SELECT view_name FROM user_views ORDER BY view_name"),
                    QStringLiteral("SELECT view_name, owner FROM all_views ORDER BY view_name, owner"));
}

ResultSet SQL_f_Oracle_FetchSequences(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchSequences", fetchChoice,
                    QStringLiteral("SELECT sequence_name FROM user_sequences ORDER BY sequence_name"),
                    QStringLiteral("SELECT sequence_name, sequence_owner FROM all_sequences ORDER BY "
                                   "sequence_name, sequence_owner"));
}

ResultSet SQL_f_Oracle_FetchTriggers(int fetchChoice) {
    return byChoice(
        "SQL_f_Oracle_FetchTriggers", fetchChoice,
        QStringLiteral("SELECT trigger_name FROM user_triggers ORDER BY trigger_name DESC"),
        QStringLiteral("SELECT trigger_name, owner FROM all_triggers ORDER BY trigger_name DESC, owner"));
}

ResultSet SQL_f_Oracle_FetchColumns(const QString& tableName, const QString& owner) {
    return select(
        "SQL_f_Oracle_FetchColumns",
        NamedSql()
            .text(QStringLiteral("SELECT column_name AS Name, data_type AS DType, data_precision AS Prec, "
                                 "data_scale AS Scale, nullable AS Nulls FROM all_tab_columns WHERE "
                                 "table_name = "))
            .name(tableName)
            .text(QStringLiteral(" AND owner = "))
            .owner(owner)
            .text(QStringLiteral(" ORDER BY column_id")));
}

ResultSet SQL_f_Oracle_FetchIndexes(const QString& tableName, const QString& owner) {
    return select(
        "SQL_f_Oracle_FetchIndexes",
        NamedSql()
            .text(QStringLiteral("SELECT index_name AS Name, index_type AS IType, uniqueness as UNI FROM "
                                 "all_indexes WHERE table_name = "))
            .name(tableName)
            .text(QStringLiteral(" AND table_owner = "))
            .owner(owner)
            .text(QStringLiteral(" ORDER BY IType,Name")));
}

ResultSet SQL_f_Oracle_FetchTableDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchTableDetail", "all_tables", "table_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchTableMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchTableMetaData", "TABLE", name, owner);
}

ResultSet SQL_f_Oracle_FetchSequenceDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchSequenceDetail", "all_sequences", "sequence_name", "sequence_owner",
                  name, owner);
}

ResultSet SQL_f_Oracle_FetchSequenceMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchSequenceMetaData", "SEQUENCE", name, owner);
}

ResultSet SQL_f_Oracle_FetchIndexDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchIndexDetail", "all_indexes", "index_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchIndexMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchIndexMetaData", "INDEX", name, owner);
}

ResultSet SQL_f_Oracle_FetchViewDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchViewDetail", "all_views", "view_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchViewMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchViewMetaData", "VIEW", name, owner);
}

ResultSet SQL_f_Oracle_FetchTriggerDetail(const QString& name, const QString& owner) {
    return detail("SQL_f_Oracle_FetchTriggerDetail", "all_triggers", "trigger_name", "owner", name, owner);
}

ResultSet SQL_f_Oracle_FetchTriggerMetaData(const QString& name, const QString& owner) {
    return ddl("SQL_f_Oracle_FetchTriggerMetaData", "TRIGGER", name, owner);
}

ResultSet SQL_f_Oracle_FetchColumnDetail(const QString& columnName, const QString& tableName,
                                         const QString& owner) {
    return select("SQL_f_Oracle_FetchColumnDetail",
                  NamedSql()
                      .text(QStringLiteral("SELECT * FROM all_tab_columns WHERE column_name = "))
                      .name(columnName)
                      .text(QStringLiteral(" AND table_name = "))
                      .name(tableName)
                      .text(QStringLiteral(" AND owner = "))
                      .owner(owner));
}

ResultSet SQL_f_Oracle_Query(const QString& sql, const SessionWork::Yield& yield) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    // Only a session lost on the way gets here closed; its warning has been shown.
    if (!sessionOpen())
        return nullptr;
    return JavaUtil::SelectSQL(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql, {}, yield);
}

int SQL_f_Oracle_Command(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    const auto connection = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
    if (!connection) {
        SessionMessages::sWarnInvalidStatement();
        return -1;
    }
    // The session was lost while a script ran: its warning has been shown, the rest does not run.
    if (!sessionOpen())
        return -1;
    // A statement Java refused is not counted as run; its warning has been shown.
    if (!JavaUtil::ExecuteSQL(connection, sql))
        return -1;
    mCodeBaseRdb_Oracle::sNoteStatementRun(sql);
    return 0;
}

} // namespace mCodeBaseSQL_Oracle
