#pragma once

#include "sessions/SessionWork.h"

#include <QString>

// The warnings that the SQL-text routines of both engines show.
namespace SessionMessages {

extern const QString kInvalidSqlPrefix;        // "Invalid SQL ..." + line end
extern const QString kInvalidStatementMessage; // kInvalidSqlPrefix + "The SQL Statement Was Invalid ..."
extern const QString kNotConnected;            // "You are Not Connected to the Database ..."
extern const QString kNotWritten;              // "Warning:  The Database Could Not Be Written ..."
extern const QString kNotRead;                 // "Warning:  The Database Could Not Be Read ..."

// What a failed statement was doing: a command writes, a query reads.
enum class Work { Command, Query };

// "Invalid SQL ..." + line end + the routine's name: a catalogue routine that got no result.
void sWarnInvalidSql(const char* routine);
// The same for a routine that found no open session, with kNotConnected as the reason below.
void sWarnInvalidSqlNotConnected(const char* routine);
// The invalid-statement warning, with the engine's code and message below it when there is one. A
// statement that failed only because the database file could not be written (or, for a query, read)
// is not called invalid: the warning says what failed, with the engine's code and message.
void sWarnInvalidStatement(const SessionWork::Result& refusal = {}, Work work = Work::Command);

} // namespace SessionMessages
