#pragma once

namespace platform {

// Whether a SQLite result code says that the database file itself failed (the disk, the file's
// rights or contents) rather than that the statement was refused: such a statement was not at
// fault, and may run once the file can be written again.
bool fSqliteFileFailure(int code);

} // namespace platform
