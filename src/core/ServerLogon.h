#pragma once

#include <QString>

// What reaching a database takes: where the server is (for SQLite, the database file), which
// database on it, and whose logon. Named fields, so that no two of them can change places.
struct ServerLogon {
    QString host;
    QString port;
    QString database;
    QString user;
    QString password;
};
