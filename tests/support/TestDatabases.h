#pragma once
// Real Firebird databases for tests: fresh embedded files built from the schema scripts
// (a template per kind, copied for each test) and, when the environment names one, a
// Firebird server on this machine.

#include "db/DatabaseSchemas.h"
#include "fb/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

// Where a test database lives.
enum class Backend { Embedded, Server };

const char *backendName(Backend backend);

// Connection settings for an embedded database file.
using db::embeddedParams;

// The server named by FB_TEST_SERVER_HOST (default "localhost") with the SYSDBA password
// in FB_TEST_SERVER_PASSWORD. Unavailable when the password is not set.
bool serverAvailable();
// True when FB_TEST_REQUIRE_SERVER is set: server tests then fail instead of skipping.
bool serverRequired();
fb::ConnectionParams serverParams(const QString &path);

// A folder that lives as long as the object, readable and writable by the server process.
class ScratchFolder {
public:
    ScratchFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A new database of `kind` in `folder`, built from the schema script (embedded: copied from
// a template built once per test program). Returns the connection settings for it.
fb::ConnectionParams freshDatabase(db::DatabaseKind kind, Backend backend, const ScratchFolder &folder,
                                   const QString &name = QString());

} // namespace testing_support
