/*
 * Reads one JDBC result set through JNI; every Java call runs inside jdbcjni::call, which leaves
 * any failure in mError. Column metadata is read once and cached in mColumns. getText reads cells
 * as text and turns binary columns into hexadecimal literals, capped at maxLiteralBytes().
 * readRows hands rows on in one of two ways. Without the helper it goes cell by cell through
 * next() and getText. With the helper it goes a block at a time: fetchBlock copies the helper's
 * lengths and text into mLengths and mText, and handOnBlock slices them into views. startBlocks
 * makes the helper object and keeps it while the columns and block size stay the same.
 */
#include "platform/JdbcResultSet.h"

#include "platform/JdbcJni.h"
#include "platform/JdbcRowBlocks.h"
#include "platform/JdbcStatement.h"
#include "platform/RowStore.h"

#include <atomic>
#include <limits>

namespace platform {
namespace {
// The java.sql.Types of binary values.
constexpr int kBinary = -2;
// Negative numbers, as java.sql.Types gives them; getText compares columnType() against these four
// to choose the hexadecimal path.
constexpr int kVarBinary = -3;
constexpr int kLongVarBinary = -4;
constexpr int kBlob = 2004;

// A literal of 128 MiB of bytes is 256 Mi characters, held several times over on its way into the
// grid (in Java, in a block, in the grid's rows): beyond that the value is not read.
constexpr qint64 kDefaultMaxLiteralBytes = qint64(1) << 27;
// Relaxed order is enough: readers need only the number itself, and no other data is published
// through it.
std::atomic<qint64> gMaxLiteralBytes{kDefaultMaxLiteralBytes};

// The length the helper gives a cell too large to show (RowBlocks.TOO_LARGE).
constexpr jint kTooLargeLength = -2;

// Lets the driver release what it holds for the value now rather than with the result set. An
// exception pending from the read stays pending: the call reports it.
void freeBlob(JNIEnv* env, const jdbcjni::Ids& ids, jobject blob) {
    // JNI methods other than the exception ones may not be called while an exception is pending,
    // so the read's exception is held here and thrown again after free().
    jthrowable pending = env->ExceptionOccurred();
    env->ExceptionClear();
    env->CallVoidMethod(blob, ids.blobFree);
    env->ExceptionClear(); // drivers older than free() release it with the result set
    if (pending)
        env->Throw(pending);
}
} // namespace

const QString& JdbcResultSet::kTooLargeToShow = RowStore::kTooLargeToShow;

qint64 JdbcResultSet::maxLiteralBytes() {
    return gMaxLiteralBytes.load(std::memory_order_relaxed);
}

void JdbcResultSet::setMaxLiteralBytes(qint64 bytes) {
    // Clamps to the default cap. For example, 1000 stays 1000, 2^30 becomes 2^27, and 0 or -5
    // become 2^27.
    gMaxLiteralBytes.store(bytes > 0 ? std::min(bytes, kDefaultMaxLiteralBytes) : kDefaultMaxLiteralBytes,
                           std::memory_order_relaxed);
}

JdbcResultSet::JdbcResultSet(std::shared_ptr<JdbcStatement> statement, JniGlobalRef resultSet)
    : mStatement(std::move(statement)), mResultSet(std::move(resultSet)) {}

// Closing only when close() has not run already keeps the Java close from being called twice.
JdbcResultSet::~JdbcResultSet() {
    if (!mClosed)
        close();
    mResultSet.reset(); // before the statement it came from may go
}

bool JdbcResultSet::next() {
    bool moved = false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        // If the JDBC call throws, `moved` may hold whatever the failed call returned, so the
        // result also tests mError.
        moved = env->CallBooleanMethod(mResultSet.get(), ids.rsNext) == JNI_TRUE;
    });
    return moved && !mError;
}

// A failed read stores nothing and leaves mMetadataLoaded false, so the next use tries again. A
// null metadata object, with no exception, counts as success with zero columns and is kept.
bool JdbcResultSet::loadMetadata() {
    if (mMetadataLoaded)
        return true;
    QVector<Column> columns;
    const bool ok = jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject md = env->CallObjectMethod(mResultSet.get(), ids.rsGetMetaData);
        if (env->ExceptionCheck() || !md)
            return;
        const jint count = env->CallIntMethod(md, ids.mdColumnCount);
        for (jint i = 1; i <= count && !env->ExceptionCheck(); ++i) {
            // Each column makes three Java strings; a frame per column frees them before the next
            // column, so a wide result does not pile up local references.
            JniLocalFrame frame(env, 8);
            Column c;
            c.name =
                JavaVm::toQString(env, static_cast<jstring>(env->CallObjectMethod(md, ids.mdColumnName, i)));
            c.label =
                JavaVm::toQString(env, static_cast<jstring>(env->CallObjectMethod(md, ids.mdColumnLabel, i)));
            c.typeName = JavaVm::toQString(
                env, static_cast<jstring>(env->CallObjectMethod(md, ids.mdColumnTypeName, i)));
            c.type = env->CallIntMethod(md, ids.mdColumnType, i);
            columns.push_back(c);
        }
    });
    if (!ok)
        return false;
    // The columns are assigned only after the whole loop succeeded, so a failure part way never
    // leaves a partial list.
    mColumns = columns;
    mMetadataLoaded = true;
    return true;
}

const JdbcResultSet::Column* JdbcResultSet::column(int index) {
    // Indexes are 1-based: index 1 is mColumns[0], and 0 or anything past the count gives nullptr.
    if (!loadMetadata() || index < 1 || index > mColumns.size())
        return nullptr;
    return &mColumns[index - 1];
}

int JdbcResultSet::columnCount() {
    return loadMetadata() ? static_cast<int>(mColumns.size()) : 0;
}

QString JdbcResultSet::columnName(int index) {
    const Column* c = column(index);
    return c ? c->name : QString();
}

QString JdbcResultSet::columnLabel(int index) {
    const Column* c = column(index);
    return c ? c->label : QString();
}

QString JdbcResultSet::columnTypeName(int index) {
    const Column* c = column(index);
    return c ? c->typeName : QString();
}

int JdbcResultSet::columnType(int index) {
    const Column* c = column(index);
    return c ? c->type : 0;
}

int JdbcResultSet::findColumn(const QString& label) {
    int index = 0;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        // JDBC throws when no column has the label. The call records that in mError, and the
        // method turns it into 0.
        index = env->CallIntMethod(mResultSet.get(), ids.rsFindColumn, JavaVm::toJString(env, label));
    });
    return mError ? 0 : index;
}

QString JdbcResultSet::getString(int column) {
    QString value;
    // Reset before the call, so a failed read never reports the previous cell's NULL.
    mWasNull = false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        auto text =
            static_cast<jstring>(env->CallObjectMethod(mResultSet.get(), ids.rsGetStringIndex, jint(column)));
        if (env->ExceptionCheck())
            return;
        mWasNull = text == nullptr;
        value = JavaVm::toQString(env, text);
    });
    return value;
}

QString JdbcResultSet::getText(int column) {
    const int type = columnType(column);
    // Any column whose metadata cannot be read gets type 0 and so goes to getString.
    if (type != kBinary && type != kVarBinary && type != kLongVarBinary && type != kBlob)
        return getString(column);
    QString value;
    mWasNull = false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        const qint64 limit = maxLiteralBytes();
        jbyteArray bytes = nullptr;
        if (type == kBlob) {
            jobject blob = env->CallObjectMethod(mResultSet.get(), ids.rsGetBlob, jint(column));
            if (env->ExceptionCheck() || !blob) {
                mWasNull = !blob;
                return;
            }
            const jlong length = env->CallLongMethod(blob, ids.blobLength);
            // An empty BLOB becomes an empty array here without calling getBytes. A BLOB over the
            // limit is never fetched: the cell becomes kTooLargeToShow, which ends the lambda
            // after free().
            if (!env->ExceptionCheck() && length <= limit)
                bytes = length == 0 ? env->NewByteArray(0)
                                    : static_cast<jbyteArray>(env->CallObjectMethod(blob, ids.blobGetBytes,
                                                                                    jlong{1}, jint(length)));
            else if (!env->ExceptionCheck())
                value = kTooLargeToShow;
            freeBlob(env, ids, blob);
            // A non-null value here can only be kTooLargeToShow, set just above.
            if (!value.isNull())
                return;
        } else {
            bytes = static_cast<jbyteArray>(
                env->CallObjectMethod(mResultSet.get(), ids.rsGetBytes, jint(column)));
        }
        if (env->ExceptionCheck() || !bytes) {
            // A null array with no exception is SQL NULL. With an exception pending, the cell is a
            // failure, not a NULL.
            mWasNull = !env->ExceptionCheck();
            return;
        }
        const jsize length = env->GetArrayLength(bytes);
        // A non-BLOB binary value arrives whole from Java, so only the literal (two characters per
        // byte) is spared here. For example, with the limit lowered to 4, five bytes read as
        // kTooLargeToShow.
        if (length > limit) {
            value = kTooLargeToShow;
            return;
        }
        QByteArray copy(length, Qt::Uninitialized);
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(copy.data()));
        // The buffer was created uninitialized and is then filled completely by
        // GetByteArrayRegion, since it has exactly `length` bytes.
        value = RowStore::hexLiteral(copy);
    });
    return value;
}

QString JdbcResultSet::getString(const QString& label) {
    QString value;
    mWasNull = false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        auto text = static_cast<jstring>(
            env->CallObjectMethod(mResultSet.get(), ids.rsGetStringLabel, JavaVm::toJString(env, label)));
        if (env->ExceptionCheck())
            return;
        mWasNull = text == nullptr;
        value = JavaVm::toQString(env, text);
    });
    return value;
}

int JdbcResultSet::readRows(const QList<int>& columns, int maxRows, const RowReceiver& each,
                            const MoreWanted& more) {
    if (maxRows <= 0)
        return 0;
    // The first call that finds a helper keeps it for this result set, so a later load cannot
    // switch readers part way. While no helper is loaded, each call asks again.
    if (!mHelper)
        mHelper = JdbcRowBlocks::current();
    return mHelper ? readRowsInBlocks(*mHelper, columns, maxRows, each, more)
                   : readRowsCellByCell(columns, maxRows, each, more);
}

int JdbcResultSet::readRowsCellByCell(const QList<int>& columns, int maxRows, const RowReceiver& each,
                                      const MoreWanted& wanted) {
    // The strings in `values` own the text that `cells` points into; both are reused row after row
    // and stay valid through each `each` call.
    std::vector<QString> values(std::size_t(columns.size()));
    std::vector<QStringView> cells(values.size());
    int count = 0;
    // `wanted` is asked before next(), so a row is not moved past unless it will be read.
    while (count < maxRows && (!wanted || wanted()) && next()) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = getText(columns[qsizetype(i)]);
            // This returns before the row is handed on, so a row that failed part way is dropped
            // and `count` covers only whole rows.
            if (mError)
                return count;
            cells[i] = values[i];
        }
        each(cells.data(), int(cells.size()));
        ++count;
    }
    return count;
}

// The helper fills a block in Java; its lengths and text then cross in one copy each. A block
// whose text is large ends early, and the next one follows within the same call.
int JdbcResultSet::readRowsInBlocks(const JdbcRowBlocks& helper, const QList<int>& columns, int maxRows,
                                    const RowReceiver& each, const MoreWanted& wanted) {
    int total = 0;
    bool more = true;
    while (more && total < maxRows && !mError && (!wanted || wanted())) {
        // maxRows is passed twice: as the block size, which fixes the helper object, and as the
        // rows still wanted. For example, with maxRows 500 and 320 rows already read, fill asks
        // for 180.
        const int count = fetchBlock(helper, columns, maxRows, maxRows - total, more);
        if (count < 0)
            break;
        handOnBlock(count, int(columns.size()), each);
        total += count;
    }
    return total;
}

// One block into mLengths and mText: its number of rows, or -1 (error() set) when it could not be
// read. When the rows ended or failed, `more` turns false and error() tells which.
int JdbcResultSet::fetchBlock(const JdbcRowBlocks& helper, const QList<int>& columns, int maxRows, int wanted,
                              bool& more) {
    int count = -1;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids&) {
        if (!startBlocks(env, helper, columns, maxRows))
            return;
        const jint filled = env->CallIntMethod(mBlocks.get(), helper.fill, jint(wanted));
        if (env->ExceptionCheck())
            return;
        // filled × columns lengths. For example, 50 rows of 3 columns give 150 lengths, laid out
        // row after row.
        mLengths.resize(std::size_t(filled) * std::size_t(columns.size()));
        if (!mLengths.empty()) {
            auto lengths = static_cast<jintArray>(env->GetObjectField(mBlocks.get(), helper.lengths));
            env->GetIntArrayRegion(lengths, 0, jsize(mLengths.size()), mLengths.data());
        }
        std::size_t characters = 0;
        // Negative lengths (-1 for NULL, -2 for too large) carry no text, so only lengths of zero
        // or more add to the characters to copy.
        for (jint length : mLengths)
            characters += std::size_t(std::max(length, 0));
        mText.resize(characters);
        if (characters > 0) {
            auto text = static_cast<jcharArray>(env->GetObjectField(mBlocks.get(), helper.text));
            env->GetCharArrayRegion(text, 0, jsize(characters), reinterpret_cast<jchar*>(mText.data()));
        }
        if (env->ExceptionCheck())
            return;
        // `count` is set before rethrow, so the rows filled before a failure are still returned
        // and handed on; the error then shows in mError and stops the loop in readRowsInBlocks.
        count = filled;
        more = env->GetBooleanField(mBlocks.get(), helper.more) == JNI_TRUE;
        if (!more)
            env->CallVoidMethod(mBlocks.get(), helper.rethrow); // throws what ended the rows, if anything
    });
    return count;
}

void JdbcResultSet::handOnBlock(int count, int width, const RowReceiver& each) {
    // An empty text is a value, not NULL: its view must not be null.
    static const char16_t kNoText = 0;
    // Three cells in one row make a worked example. With lengths 3, -1, -2 and text "abc", the
    // cells are "abc", then a null view, then kTooLargeToShow. The pointer moves only over the 3
    // characters, because negative lengths consume no text.
    const char16_t* text = mText.empty() ? &kNoText : mText.data();
    std::vector<QStringView> cells(static_cast<std::size_t>(width));
    for (int row = 0; row < count; ++row) {
        for (int i = 0; i < width; ++i) {
            const jint length = mLengths[std::size_t(row) * std::size_t(width) + std::size_t(i)];
            cells[std::size_t(i)] = length == kTooLargeLength ? QStringView(kTooLargeToShow)
                                    : length < 0              ? QStringView()
                                                              : QStringView(text, length);
            text += std::max(length, 0);
        }
        each(cells.data(), width);
    }
}

// The helper object for these columns and block size, made at the first block.
bool JdbcResultSet::startBlocks(JNIEnv* env, const JdbcRowBlocks& helper, const QList<int>& columns,
                                int maxRows) {
    // The helper object is reused only when it was made for the same columns and the same block
    // size. Any change makes a new one, which reads on from the result set's current row.
    if (mBlocks && mBlockColumns == columns && mBlockRows == maxRows)
        return true;
    const std::vector<jint> indexes(columns.begin(), columns.end());
    jintArray javaIndexes = env->NewIntArray(jsize(indexes.size()));
    if (!javaIndexes)
        return false;
    env->SetIntArrayRegion(javaIndexes, 0, jsize(indexes.size()), indexes.data());
    jobject blocks =
        env->NewObject(helper.javaClass(), helper.construct, mResultSet.get(), javaIndexes, jint(maxRows));
    if (env->ExceptionCheck() || !blocks)
        return false;
    // The helper gets the same byte cap as getText, read at creation, so both paths mark the same
    // cells as too large.
    const jfieldID maxLiteral = env->GetFieldID(helper.javaClass(), "maxLiteralBytes", "J");
    if (env->ExceptionCheck() || !maxLiteral)
        return false;
    env->SetLongField(blocks, maxLiteral, jlong(maxLiteralBytes()));
    // mBlocks and what it was made for are stored only after every step succeeded, so a failure
    // leaves the previous state and the next block tries again.
    mBlocks = JniGlobalRef(env, blocks);
    mBlockColumns = columns;
    mBlockRows = maxRows;
    return true;
}

QString JdbcResultSet::clobText(int column) {
    QString value;
    mWasNull = false;
    jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        jobject clob = env->CallObjectMethod(mResultSet.get(), ids.rsGetClob, jint(column));
        if (env->ExceptionCheck())
            return;
        if (!clob) {
            mWasNull = true;
            return;
        }
        const jlong length = env->CallLongMethod(clob, ids.clobLength);
        if (env->ExceptionCheck())
            return;
        // getSubString takes an int length: a CLOB past 2^31-1 characters is read up to that.
        const jint count = static_cast<jint>(std::min<jlong>(length, std::numeric_limits<jint>::max()));
        auto text = static_cast<jstring>(env->CallObjectMethod(clob, ids.clobGetSubString, jlong{1}, count));
        if (env->ExceptionCheck())
            return;
        value = JavaVm::toQString(env, text);
        if (value.isNull())
            value = QStringLiteral(""); // an empty CLOB is a value, not NULL
        env->CallVoidMethod(clob, ids.clobFree);
        // This clear also drops any failure of free() itself, because the text has already been
        // read into `value`.
        env->ExceptionClear(); // drivers without free() are fine: the text is read
    });
    return value;
}

bool JdbcResultSet::close() {
    // The flag is set before the call, so the destructor does not close again even when this close
    // failed.
    mClosed = true;
    return jdbcjni::call(mError, [&](JNIEnv* env, const jdbcjni::Ids& ids) {
        env->CallVoidMethod(mResultSet.get(), ids.rsClose);
    });
}

} // namespace platform
