#include "db/DatabaseSchemas.h"

#include "fb/Error.h"
#include "fb/ScriptRunner.h"

#include <QFile>

namespace db {

fb::ConnectionParams embeddedParams(const QString &path)
{
    fb::ConnectionParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    p.charset = QStringLiteral("ISO8859_1");
    return p;
}

QString schemaScript(DatabaseKind kind)
{
    QString name;
    switch (kind) {
    case DatabaseKind::Club: name = QStringLiteral(":/db/club.sql"); break;
    case DatabaseKind::Images: name = QStringLiteral(":/db/images.sql"); break;
    case DatabaseKind::Support: name = QStringLiteral(":/db/support.sql"); break;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Schema script %1 is missing").arg(name));
    return QString::fromUtf8(file.readAll());
}

void createDatabase(fb::Connection &connection, const fb::ConnectionParams &params, DatabaseKind kind)
{
    connection.createDatabase(params);
    fb::runScript(connection, schemaScript(kind));
}

} // namespace db
