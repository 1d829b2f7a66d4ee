#pragma once
// Creating the club's databases from the schema scripts shipped with the program.

#include "fb/Connection.h"

#include <QString>
#include <QStringList>

namespace db {

enum class DatabaseKind { Club, Images, Support };

// Connection settings for a database file opened without a server (embedded engine).
fb::ConnectionParams embeddedParams(const QString &path);

// The schema script of a database kind (the club's includes this program's own objects).
QString schemaScript(DatabaseKind kind);

// The script of this program's own objects in the club database: one object per statement.
QString ownObjectsScript();

// Creates in the attached club database those of this program's own objects it lacks (an
// existing club database made before them), and adds the columns its tables lack, each committed
// on its own, in the script's order, with the grants the script gives each object it creates.
// Returns the names created ("TABLE.COLUMN" for a column). Throws fb::Error when a lookup or a creation fails (the user may
// not own the database, say); what was created before stays.
QStringList addMissingOwnObjects(fb::Connection &connection);

// Creates the database file named by `params` and runs the kind's schema script in it;
// `connection` stays attached to the new database.
void createDatabase(fb::Connection &connection, const fb::ConnectionParams &params, DatabaseKind kind);

} // namespace db
