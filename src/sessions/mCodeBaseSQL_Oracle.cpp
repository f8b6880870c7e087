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
    QStringList pieces;
    QStringList names;

    QString bound() const { return pieces.join(QStringLiteral("?")); }
    QString shown() const {
        QString text = pieces.first();
        for (int i = 0; i < names.size(); ++i)
            text += StatementText::fQuoted(names[i]) + pieces[i + 1];
        return text;
    }
};

ResultSet select(const char* routine, const NamedSql& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql.shown());
    ResultSet rows =
        JavaUtil::SelectSQL(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql.bound(), sql.names);
    if (!rows)
        SessionMessages::sWarnInvalidSql(routine);
    return rows;
}

ResultSet select(const char* routine, const QString& sql) {
    return select(routine, NamedSql{{sql}, {}});
}

ResultSet byChoice(const char* routine, int fetchChoice, const QString& userSql, const QString& allSql) {
    return select(routine, fetchChoice == 1 ? allSql : userSql);
}

// "SELECT * FROM <view> WHERE <column> = '<name>'"
ResultSet detail(const char* routine, const QString& view, const QString& column, const QString& name) {
    return select(routine, NamedSql{{"SELECT * FROM " + view + " WHERE " + column + " = ", ""}, {name}});
}

// "SELECT DBMS_METADATA.GET_DDL('<kind>','<name>') FROM dual"
ResultSet ddl(const char* routine, const QString& kind, const QString& name) {
    return select(
        routine,
        NamedSql{{"SELECT DBMS_METADATA.GET_DDL('" + kind + "',", QStringLiteral(") FROM dual")}, {name}});
}

} // namespace

ResultSet SQL_f_Oracle_FetchVersion() {
    return select("SQL_f_Oracle_FetchVersion", QStringLiteral("SELECT banner FROM v$version"));
}

ResultSet SQL_f_Oracle_FetchTables(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchTables", fetchChoice,
                    QStringLiteral("SELECT table_name FROM user_tables ORDER BY table_name"),
                    QStringLiteral("SELECT table_name FROM all_tables ORDER BY table_name"));
}

ResultSet SQL_f_Oracle_FetchViews(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchViews", fetchChoice,
                    QStringLiteral("SELECT view_name FROM user_views ORDER BY view_name"),
                    QStringLiteral("SELECT view_name FROM all_views ORDER BY view_name"));
}

ResultSet SQL_f_Oracle_FetchSequences(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchSequences", fetchChoice,
                    QStringLiteral("SELECT sequence_name FROM user_sequences ORDER BY sequence_name"),
                    QStringLiteral("SELECT sequence_name FROM all_sequences ORDER BY sequence_name"));
}

ResultSet SQL_f_Oracle_FetchTriggers(int fetchChoice) {
    return byChoice("SQL_f_Oracle_FetchTriggers", fetchChoice,
                    QStringLiteral("SELECT trigger_name FROM user_triggers ORDER BY trigger_name DESC"),
                    QStringLiteral("SELECT trigger_name FROM all_triggers ORDER BY trigger_name DESC"));
}

ResultSet SQL_f_Oracle_FetchColumns(const QString& tableName) {
    return select(
        "SQL_f_Oracle_FetchColumns",
        NamedSql{{QStringLiteral("SELECT column_name AS Name, data_type AS DType, data_precision AS Prec, "
                                 "data_scale AS Scale, nullable AS Nulls FROM all_tab_columns WHERE "
                                 "table_name = "),
                  QStringLiteral(" ORDER BY column_id")},
                 {tableName}});
}

ResultSet SQL_f_Oracle_FetchIndexes(const QString& tableName) {
    return select(
        "SQL_f_Oracle_FetchIndexes",
        NamedSql{{QStringLiteral("SELECT index_name AS Name, index_type AS IType, uniqueness as UNI FROM "
                                 "all_indexes WHERE table_name = "),
                  QStringLiteral(" ORDER BY IType,Name")},
                 {tableName}});
}

ResultSet SQL_f_Oracle_FetchTableDetail(const QString& name) {
    return detail("SQL_f_Oracle_FetchTableDetail", "all_tables", "table_name", name);
}

ResultSet SQL_f_Oracle_FetchTableMetaData(const QString& name) {
    return ddl("SQL_f_Oracle_FetchTableMetaData", "TABLE", name);
}

ResultSet SQL_f_Oracle_FetchSequenceDetail(const QString& name) {
    return detail("SQL_f_Oracle_FetchSequenceDetail", "all_sequences", "sequence_name", name);
}

ResultSet SQL_f_Oracle_FetchSequenceMetaData(const QString& name) {
    return ddl("SQL_f_Oracle_FetchSequenceMetaData", "SEQUENCE", name);
}

ResultSet SQL_f_Oracle_FetchIndexDetail(const QString& name) {
    return detail("SQL_f_Oracle_FetchIndexDetail", "all_indexes", "index_name", name);
}

ResultSet SQL_f_Oracle_FetchIndexMetaData(const QString& name) {
    return ddl("SQL_f_Oracle_FetchIndexMetaData", "INDEX", name);
}

ResultSet SQL_f_Oracle_FetchViewDetail(const QString& name) {
    return detail("SQL_f_Oracle_FetchViewDetail", "all_views", "view_name", name);
}

ResultSet SQL_f_Oracle_FetchViewMetaData(const QString& name) {
    return ddl("SQL_f_Oracle_FetchViewMetaData", "VIEW", name);
}

ResultSet SQL_f_Oracle_FetchTriggerDetail(const QString& name) {
    return detail("SQL_f_Oracle_FetchTriggerDetail", "all_triggers", "trigger_name", name);
}

ResultSet SQL_f_Oracle_FetchTriggerMetaData(const QString& name) {
    return ddl("SQL_f_Oracle_FetchTriggerMetaData", "TRIGGER", name);
}

ResultSet SQL_f_Oracle_FetchColumnDetail(const QString& columnName, const QString& tableName) {
    return select("SQL_f_Oracle_FetchColumnDetail",
                  NamedSql{{QStringLiteral("SELECT * FROM all_tab_columns WHERE column_name = "),
                            QStringLiteral(" AND table_name = "), QString()},
                           {columnName, tableName}});
}

ResultSet SQL_f_Oracle_Query(const QString& sql, const SessionWork::Yield& yield) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    return JavaUtil::SelectSQL(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql, {}, yield);
}

int SQL_f_Oracle_Command(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    const auto connection = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
    if (!connection) {
        SessionMessages::sWarnInvalidStatement();
        return -1;
    }
    // A statement Java refused is not counted as run; its warning has been shown.
    return JavaUtil::ExecuteSQL(connection, sql) ? 0 : -1;
}

} // namespace mCodeBaseSQL_Oracle
