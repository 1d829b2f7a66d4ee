#pragma once
// Creating the club's databases from the schema scripts shipped with the program.

#include "fb/Connection.h"

#include <QString>

namespace db {

enum class DatabaseKind { Club, Images, Support };

// Connection settings for a database file opened without a server (embedded engine).
fb::ConnectionParams embeddedParams(const QString &path);

// The schema script of a database kind.
QString schemaScript(DatabaseKind kind);

// Creates the database file named by `params` and runs the kind's schema script in it;
// `connection` stays attached to the new database.
void createDatabase(fb::Connection &connection, const fb::ConnectionParams &params, DatabaseKind kind);

} // namespace db
