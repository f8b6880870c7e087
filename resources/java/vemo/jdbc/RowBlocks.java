package vemo.jdbc;

import java.sql.Blob;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Types;
import java.util.Arrays;

/**
 * Reads the rows of a result set in blocks, so that a block of rows crosses into the program in a
 * few calls rather than in one call per cell. Each cell is read with getString, as the program
 * reads it otherwise; a binary value (RAW, BLOB) reads as its hexadecimal literal, X'00FF41'. A
 * value whose literal would be too large to hold is not read whole: its length says so
 * ({@link #TOO_LARGE}), and the program shows that in its cell.
 */
public final class RowBlocks {
    /** A block ends after the row that brings its text to this many characters. */
    private static final int BLOCK_CHARACTERS = 1 << 20;
    /** The most characters an array holds. */
    private static final int MOST_CHARACTERS = Integer.MAX_VALUE - 8;
    /** The length of a cell whose value is too large to show. */
    public static final int TOO_LARGE = -2;
    /** Stands for a value too large to show; told apart by identity. */
    private static final String TOO_LARGE_VALUE = new String("");

    /** The most bytes of a binary value read as a literal; the program sets it. */
    public long maxLiteralBytes = (MOST_CHARACTERS - 3) / 2;

    private final ResultSet rows;
    private final int[] columns;
    private final int blockRows;

    /** The text of the block's cells, back to back. */
    public char[] text = new char[1 << 16];
    /** The length in text of each cell of the block, row by row; -1 for SQL NULL, TOO_LARGE. */
    public final int[] lengths;
    /** Whether the last block ended only because it was full: more rows may follow. */
    public boolean more;

    private Exception failure;
    /** The java.sql.Types of the columns read, known at the first block. */
    private int[] types;

    private static final char[] HEX = "0123456789ABCDEF".toCharArray();

    /**
     * @param rows      the result set, positioned before the first row to read
     * @param columns   the 1-based indexes of the columns to read, in order
     * @param blockRows the most rows a block holds
     */
    public RowBlocks(ResultSet rows, int[] columns, int blockRows) {
        this.rows = rows;
        this.columns = columns.clone();
        this.blockRows = blockRows;
        this.lengths = new int[Math.max(1, blockRows * columns.length)];
    }

    /**
     * Reads the next block of at most {@code wanted} rows (no more than the block holds). Returns
     * the number of whole rows read. A block ends early when its text is large; when the rows
     * ended or reading failed, {@link #more} is false and {@link #rethrow()} tells which. A row
     * whose reading failed part way is not counted.
     */
    public int fill(int wanted) {
        int limit = Math.min(wanted, blockRows);
        int count = 0;
        int used = 0;
        int cell = 0;
        more = false;
        try {
            if (types == null)
                types = columnTypes();
            while (count < limit && used < BLOCK_CHARACTERS) {
                if (!rows.next())
                    return count;
                for (int i = 0; i < columns.length; ++i) {
                    String value = read(columns[i], types[i]);
                    if (value == null) {
                        lengths[cell++] = -1;
                        continue;
                    }
                    int length = value.length();
                    if (value == TOO_LARGE_VALUE || (long) used + length > MOST_CHARACTERS) {
                        lengths[cell++] = TOO_LARGE;
                        continue;
                    }
                    if (used + length > text.length)
                        text = Arrays.copyOf(text, (int) Math.min(MOST_CHARACTERS,
                                                                  Math.max(2L * text.length, used + length)));
                    value.getChars(0, length, text, used);
                    used += length;
                    lengths[cell++] = length;
                }
                ++count;
            }
            more = true;
        } catch (SQLException | RuntimeException e) {
            failure = e;
        }
        return count;
    }

    private int[] columnTypes() throws SQLException {
        int[] found = new int[columns.length];
        for (int i = 0; i < columns.length; ++i)
            found[i] = rows.getMetaData().getColumnType(columns[i]);
        return found;
    }

    /**
     * The cell as text: a binary value as its literal (TOO_LARGE_VALUE past maxLiteralBytes),
     * anything else by getString.
     */
    private String read(int column, int type) throws SQLException {
        byte[] bytes;
        switch (type) {
        case Types.BINARY:
        case Types.VARBINARY:
        case Types.LONGVARBINARY:
            bytes = rows.getBytes(column);
            break;
        case Types.BLOB:
            Blob blob = rows.getBlob(column);
            if (blob == null)
                return null;
            try {
                long length = blob.length();
                if (length > maxLiteralBytes)
                    return TOO_LARGE_VALUE;
                bytes = length == 0 ? new byte[0] : blob.getBytes(1, (int) length);
            } finally {
                free(blob);
            }
            break;
        default:
            return rows.getString(column);
        }
        if (bytes == null)
            return null;
        return bytes.length > maxLiteralBytes ? TOO_LARGE_VALUE : literal(bytes);
    }

    /** Lets the driver release what it holds for the value now rather than with the result set. */
    private static void free(Blob blob) {
        try {
            blob.free();
        } catch (SQLException | LinkageError | UnsupportedOperationException e) {
            // A driver older than free() releases it with the result set.
        }
    }

    static String literal(byte[] bytes) {
        char[] text = new char[bytes.length * 2 + 3];
        text[0] = 'X';
        text[1] = '\'';
        for (int i = 0; i < bytes.length; ++i) {
            text[2 + 2 * i] = HEX[(bytes[i] >> 4) & 0xF];
            text[3 + 2 * i] = HEX[bytes[i] & 0xF];
        }
        text[text.length - 1] = '\'';
        return new String(text);
    }

    /** Throws what ended the last block early, if anything did. */
    public void rethrow() throws Exception {
        Exception pending = failure;
        failure = null;
        if (pending != null)
            throw pending;
    }
}
