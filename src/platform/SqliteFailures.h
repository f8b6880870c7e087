#pragma once

class QString;

namespace platform {

// Whether a SQLite result code says that the database file itself failed (the disk, the file's
// rights or contents) rather than that the statement was refused: such a statement was not at
// fault, and may run once the file can be written again.
bool fSqliteFileFailure(int code);
// Whether a failed open of the file at `path` (with that result code) failed because no such file
// exists: the engine says only that it could not open it, as it does for a file it may not read.
bool fSqliteFileMissing(int code, const QString& path);

} // namespace platform
