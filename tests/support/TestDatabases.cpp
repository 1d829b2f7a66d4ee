/*
 * Gives a test a new database, either by copying a cached template file (embedded) or by having
 * the server create one from the schema. The embedded path goes through templateFile, which builds
 * a template only when neither this process nor the shared temporary folder has it yet. Its map
 * and mutex are the only state kept between calls; the server settings are read from the
 * environment each time.
 */
#include "support/TestDatabases.h"

#include "fb/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <map>
#include <mutex>

namespace testing_support {

const char *backendName(Backend backend)
{
    return backend == Backend::Embedded ? "Embedded" : "Server";
}

bool serverAvailable()
{
    // A variable set to an empty string counts as not set.
    return !qEnvironmentVariableIsEmpty("FB_TEST_SERVER_PASSWORD");
}

bool serverRequired()
{
    return !qEnvironmentVariableIsEmpty("FB_TEST_REQUIRE_SERVER");
}

fb::ConnectionParams serverParams(const QString &path)
{
    fb::ConnectionParams p;
    const QString host = qEnvironmentVariable("FB_TEST_SERVER_HOST", QStringLiteral("localhost"));
    // Gives for example "localhost:/tmp/x/club.fdb". The server process opens the path, so it must
    // be valid on the server's machine.
    p.database = host + QLatin1Char(':') + path;
    p.user = QStringLiteral("SYSDBA");
    p.password = qEnvironmentVariable("FB_TEST_SERVER_PASSWORD");
    p.charset = QStringLiteral("ISO8859_1");
    return p;
}

// QTemporaryDir replaces XXXXXX with random characters, so parallel test programs get separate
// folders, and it creates them for the owner only.
ScratchFolder::ScratchFolder() : dir_(QDir::tempPath() + QStringLiteral("/filaeventos-test-XXXXXX"))
{
    // The server process may run under another account: let it create files here.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

namespace {

QString kindName(db::DatabaseKind kind)
{
    switch (kind) {
    case db::DatabaseKind::Club: return QStringLiteral("club");
    case db::DatabaseKind::Images: return QStringLiteral("images");
    case db::DatabaseKind::Support: return QStringLiteral("support");
    }
    return QString();
}

// Template files, built once from the schema script and shared by every test program of
// this machine: the file name carries a digest of the script, so a changed script gets a
// new template. A template is built under a private name and renamed into place.
QString templateFile(db::DatabaseKind kind)
{
    static std::mutex mutex;
    static std::map<db::DatabaseKind, QString> templates;
    // Held during the build too, so two threads of one program cannot build the same template
    // twice. Other programs are kept apart by the private name and the rename.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = templates.find(kind);
    if (it != templates.end())
        return it->second;

    const QByteArray digest =
        QCryptographicHash::hash(db::schemaScript(kind).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString cacheDir = QDir::tempPath() + QStringLiteral("/filaeventos-test-templates");
    QDir().mkpath(cacheDir);
    const QString path = cacheDir + QLatin1Char('/') + kindName(kind) + QLatin1Char('-') + QString::fromLatin1(digest) +
                         QStringLiteral(".fdb");
    if (!QFileInfo::exists(path)) {
        const QString building = path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // The inner scope ends the connection before the rename, so the file is complete and
            // closed when it appears under its shared name.
            fb::Connection connection;
            db::createDatabase(connection, embeddedParams(building), kind);
            connection.detach();
        }
        // QFile::rename does not overwrite, so a template others may be copying stays in place and
        // this copy is discarded.
        if (!QFile::rename(building, path))
            QFile::remove(building); // another test program got there first
    }
    templates[kind] = path;
    return path;
}

} // namespace

fb::ConnectionParams freshDatabase(db::DatabaseKind kind, Backend backend, const ScratchFolder &folder,
                                   const QString &name)
{
    // Without a name the kind is used, so two databases of one kind in the same folder need names
    // of their own.
    const QString fileName = (name.isEmpty() ? kindName(kind) : name) + QStringLiteral(".fdb");
    const QString path = folder.file(fileName);
    if (backend == Backend::Embedded) {
        // QFile::copy fails when the target exists, so an earlier database of that name is removed
        // first.
        QFile::remove(path);
        if (!QFile::copy(templateFile(kind), path))
            throw fb::Error(QStringLiteral("Cannot copy the template database to %1").arg(path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return embeddedParams(path);
    }
    const fb::ConnectionParams params = serverParams(path);
    fb::Connection connection;
    // The server creates the file itself, so the whole schema is run for each database instead of
    // copying a template.
    db::createDatabase(connection, params, kind);
    connection.detach();
    return params;
}

} // namespace testing_support
