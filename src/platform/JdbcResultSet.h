#pragma once

#include "platform/JavaVm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// One JDBC result set, made by a JdbcStatement, which it keeps alive.
//
// Rows: next() until it returns false; a fresh result set stands before its first row. Values
// are read as text, by 1-based column index or by column label (matched without regard to case,
// as JDBC does); a SQL NULL reads as a null QString (isNull() true), and wasNull() tells the same
// of the last read. Column metadata is read once, at its first use. A CLOB column reads whole as
// text with clobText(). Failures: the read returns false or a null QString and error() holds the
// Java exception's code and message.
//
// Lifetime: the Java result set is closed when this object goes; its statement is closed with
// the last result set that holds it.
namespace platform {

class JdbcStatement;
class JdbcRowBlocks;

class JdbcResultSet {
  public:
    JdbcResultSet(std::shared_ptr<JdbcStatement> statement, JniGlobalRef resultSet);
    ~JdbcResultSet();
    JdbcResultSet(const JdbcResultSet&) = delete;
    JdbcResultSet& operator=(const JdbcResultSet&) = delete;

    // Moves to the next row; false after the last row and on failure (then error() is set).
    bool next();

    // Metadata (1-based). columnName is the driver's getColumnName (an alias where the query gives
    // one), columnLabel its getColumnLabel, columnTypeName the database's type name, columnType
    // the java.sql.Types number. Out-of-range columns give an empty text or 0.
    int columnCount();
    QString columnName(int column);
    QString columnLabel(int column);
    QString columnTypeName(int column);
    int columnType(int column);
    // The 1-based index of the column with this label, or 0 (with error() set) when there is none.
    int findColumn(const QString& label);

    QString getString(int column);
    QString getString(const QString& label);
    // A cell as the grid shows it: the value of a binary column (RAW, BLOB) as its hexadecimal
    // literal, X'00FF41' (see RowStore::hexLiteral), any other by getString. A binary value of more
    // than maxLiteralBytes() reads as kTooLargeToShow: its literal would not fit in memory, or in
    // the Java array it is built in. That text is the grid's own (RowStore::kTooLargeToShow), handed
    // on as it is, so that a grid marks the cell as a value too large to keep.
    QString getText(int column);
    static const QString& kTooLargeToShow;
    static qint64 maxLiteralBytes();
    // Tests lower it, to see a large value without building one; 0 or less brings the default back.
    static void setMaxLiteralBytes(qint64 bytes);
    bool wasNull() const { return mWasNull; }

    // Reads up to `maxRows` rows on from the current one: the cells of `columns` (1-based) as text,
    // read as getText reads them, each row handed to `each` (the cells are valid only during the call; SQL
    // NULL is a null view). Returns the number of rows handed on: fewer than maxRows when the rows
    // ended or reading failed, then with error() set; a row that failed part way is not handed on.
    // With the program's helper loaded (see JdbcRowBlocks) the rows cross from Java a block at a
    // time, else cell by cell. A `more` that turns false ends the reading after the block (the row)
    // handed on then.
    using RowReceiver = std::function<void(const QStringView* cells, int count)>;
    using MoreWanted = std::function<bool()>;
    int readRows(const QList<int>& columns, int maxRows, const RowReceiver& each,
                 const MoreWanted& more = {});

    // The whole text of a CLOB column of the current row (Clob.length, then Clob.getSubString from
    // position 1); a null QString for SQL NULL and on failure (a column that is no CLOB included).
    QString clobText(int column);

    bool close();

    const JavaError& error() const { return mError; }
    const std::shared_ptr<JdbcStatement>& statement() const { return mStatement; }

  private:
    struct Column {
        QString name, label, typeName;
        int type = 0;
    };
    bool loadMetadata();
    const Column* column(int index);
    int readRowsInBlocks(const JdbcRowBlocks& helper, const QList<int>& columns, int maxRows,
                         const RowReceiver& each, const MoreWanted& wanted);
    int readRowsCellByCell(const QList<int>& columns, int maxRows, const RowReceiver& each,
                           const MoreWanted& wanted);
    int fetchBlock(const JdbcRowBlocks& helper, const QList<int>& columns, int maxRows, int wanted,
                   bool& more);
    void handOnBlock(int count, int width, const RowReceiver& each);
    bool startBlocks(JNIEnv* env, const JdbcRowBlocks& helper, const QList<int>& columns, int maxRows);

    std::shared_ptr<JdbcStatement> mStatement;
    JniGlobalRef mResultSet;
    QVector<Column> mColumns;
    bool mMetadataLoaded = false;
    bool mWasNull = false;
    bool mClosed = false;
    JavaError mError;

    // The helper object reading this result set, and what it was made for.
    std::shared_ptr<const JdbcRowBlocks> mHelper;
    JniGlobalRef mBlocks;
    QList<int> mBlockColumns;
    int mBlockRows = 0;
    // A block's cell lengths and text, as they came from Java.
    std::vector<jint> mLengths;
    std::vector<char16_t> mText;
};

} // namespace platform
