#include "sessions/mCodeBaseSQL_SQLite.h"

#include "core/mCodebaseStd.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

namespace mCodeBaseSQL_SQLite {

const QString kInvalidStatementMessage =
    "Invalid SQL ..." + mCodebaseStd::EndOfLine + "The SQL Statement Was Invalid ...";

namespace {

void warnInvalid(const char* routine) {
    mCodebaseStd::sDisplayWarningMessage("Invalid SQL ..." + mCodebaseStd::EndOfLine + routine);
}

// Runs a catalogue query; shownSql is what the history records (values as quoted literals).
RecordSetPtr select(const char* routine, const QString& shownSql, const QString& sql,
                    const QVariantList& binds) {
    mCodebaseStd::sUpdateSQLHistory(shownSql);
    auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    RecordSetPtr rs = db && db->isConnected() ? db->select(sql, binds) : nullptr;
    if (!rs)
        warnInvalid(routine);
    return rs;
}

} // namespace

RecordSetPtr SQL_f_SQLite_FetchTables() {
    const QString sql = QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'table'");
    return select("SQL_f_SQLite_FetchTables", sql, sql, {});
}

RecordSetPtr SQL_f_SQLite_FetchAllIndexes() {
    const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    return select("SQL_f_SQLite_FetchAllIndexes", sql, sql, {});
}

RecordSetPtr SQL_f_SQLite_FetchIndexes(const QString& tableName) {
    const QString text =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' and tbl_name = ");
    return select("SQL_f_SQLite_FetchIndexes", text + StatementText::fQuoted(tableName), text + "?",
                  {tableName});
}

bool SQL_f_SQLite_FetchColumns(const QString& tableName, QStringList& columnNames) {
    // A table name cannot be bound; as a correctly quoted literal it names exactly that table.
    const QString sql = "SELECT * FROM " + StatementText::fQuoted(tableName);
    mCodebaseStd::sUpdateSQLHistory(sql);
    columnNames.clear();
    auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    // Prepared, never stepped: only the names of the columns are wanted, not the rows.
    auto statement = db && db->isConnected() ? db->prepare(sql) : nullptr;
    if (!statement) {
        warnInvalid("SQL_f_SQLite_FetchColumns");
        return false;
    }
    for (int c = 0; c < statement->columnCount(); ++c)
        columnNames << statement->columnName(c);
    return true;
}

int SQL_f_SQLite_Command(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    if (!db || !db->isConnected()) {
        mCodebaseStd::sDisplayWarningMessage(kInvalidStatementMessage);
        return -1;
    }
    // A statement the engine refuses is not counted as run; the user sees the engine's reason.
    if (!db->execute(sql)) {
        mCodebaseStd::sDisplayWarningMessage(kInvalidStatementMessage + mCodebaseStd::EndOfLine +
                                             "Code: " + QString::number(db->errorCode()) +
                                             mCodebaseStd::EndOfLine + "Message: " + db->errorMessage());
        return -1;
    }
    return 0;
}

} // namespace mCodeBaseSQL_SQLite
