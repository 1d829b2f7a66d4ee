#include "db/DatabaseSchemas.h"

#include "fb/Error.h"
#include "fb/ScriptRunner.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <memory>

namespace db {

fb::ConnectionParams embeddedParams(const QString &path)
{
    fb::ConnectionParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    p.charset = QStringLiteral("ISO8859_1");
    return p;
}

namespace {

QString resourceText(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Schema script %1 is missing").arg(name));
    return QString::fromUtf8(file.readAll());
}

// The catalogue table and name column where an object of each kind created by CREATE is found.
struct Catalogue {
    const char *kind;
    const char *table;
    const char *column;
};
constexpr Catalogue kCatalogues[] = {
    {"TABLE", "rdb$relations", "rdb$relation_name"},   {"GENERATOR", "rdb$generators", "rdb$generator_name"},
    {"SEQUENCE", "rdb$generators", "rdb$generator_name"}, {"INDEX", "rdb$indices", "rdb$index_name"},
    {"TRIGGER", "rdb$triggers", "rdb$trigger_name"},   {"PROCEDURE", "rdb$procedures", "rdb$procedure_name"},
};

bool exists(fb::Connection &connection, fb::Transaction &transaction, const Catalogue &catalogue, const QString &name)
{
    fb::Statement lookup(connection, transaction);
    lookup.prepare(QStringLiteral("select 1 from %1 where %2 = ?").arg(QLatin1String(catalogue.table), QLatin1String(catalogue.column)));
    lookup.setParameter(0, fb::Value(name));
    return !lookup.execute(transaction).rows.empty();
}

bool columnExists(fb::Connection &connection, fb::Transaction &transaction, const QString &table, const QString &column)
{
    fb::Statement lookup(connection, transaction);
    lookup.prepare(QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = ? and rdb$field_name = ?"));
    lookup.setParameter(0, fb::Value(table));
    lookup.setParameter(1, fb::Value(column));
    return !lookup.execute(transaction).rows.empty();
}

} // namespace

QString ownObjectsScript()
{
    return resourceText(QStringLiteral(":/db/proprio.sql"));
}

namespace {

const QRegularExpression &createPattern()
{
    static const QRegularExpression create(QStringLiteral(R"(^(?:\s+|--[^\n]*\n)*CREATE\s+(\w+)\s+(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    return create;
}
const QRegularExpression &grantPattern()
{
    static const QRegularExpression grant(QStringLiteral(R"(^(?:\s+|--[^\n]*\n)*GRANT\s.*\sON\s+(?:GENERATOR\s+|SEQUENCE\s+|TABLE\s+)?(\w+)\s+TO\s)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return grant;
}
const QRegularExpression &addColumnPattern()
{
    static const QRegularExpression addColumn(QStringLiteral(R"(^(?:\s+|--[^\n]*\n)*ALTER\s+TABLE\s+(\w+)\s+ADD\s+(\w+)\s)"),
                                              QRegularExpression::CaseInsensitiveOption);
    return addColumn;
}

const Catalogue &catalogueOf(const QString &statement, QString &name)
{
    const QRegularExpressionMatch m = createPattern().match(statement);
    if (!m.hasMatch())
        throw fb::Error(QStringLiteral("Not a CREATE statement in the program's objects: ") + statement.left(60));
    const QString kind = m.captured(1).toUpper();
    name = m.captured(2).toUpper(); // unquoted names are kept in upper case
    for (const Catalogue &c : kCatalogues)
        if (kind == QLatin1String(c.kind))
            return c;
    throw fb::Error(QStringLiteral("Unknown kind of object in the program's objects: ") + kind);
}

// Whether every object and column of the script is in the database, seen in one read-only
// transaction with one prepared lookup per catalogue: the usual answer at start-up, found
// without a write (each transaction that may write costs the database a page write).
bool allPresent(fb::Connection &connection, const QStringList &statements)
{
    fb::Transaction transaction(connection, fb::Transaction::Access::ReadOnly);
    transaction.start();
    std::map<QString, std::unique_ptr<fb::Statement>> lookups;
    auto lookup = [&](const QString &sql) -> fb::Statement & {
        std::unique_ptr<fb::Statement> &st = lookups[sql];
        if (!st) {
            st = std::make_unique<fb::Statement>(connection, transaction);
            st->prepare(sql);
        }
        return *st;
    };
    for (const QString &statement : statements) {
        if (grantPattern().match(statement).hasMatch())
            continue;
        const QRegularExpressionMatch a = addColumnPattern().match(statement);
        fb::Statement *st = nullptr;
        if (a.hasMatch()) {
            st = &lookup(QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = ? and rdb$field_name = ?"));
            st->setParameter(0, fb::Value(a.captured(1).toUpper()));
            st->setParameter(1, fb::Value(a.captured(2).toUpper()));
        } else {
            QString name;
            const Catalogue &c = catalogueOf(statement, name);
            st = &lookup(QStringLiteral("select 1 from %1 where %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.column)));
            st->setParameter(0, fb::Value(name));
        }
        if (st->execute(transaction).rows.empty())
            return false;
    }
    lookups.clear();
    transaction.commit();
    return true;
}

} // namespace

QStringList addMissingOwnObjects(fb::Connection &connection)
{
    const QStringList statements = fb::splitScript(ownObjectsScript());
    if (allPresent(connection, statements))
        return {};
    QStringList created;
    for (const QString &statement : statements) {
        // A grant goes with the creation of its object: an object that was there already keeps
        // the rights its owner gave it.
        const QRegularExpressionMatch g = grantPattern().match(statement);
        if (g.hasMatch()) {
            if (created.contains(g.captured(1).toUpper())) {
                fb::Transaction transaction(connection);
                transaction.start();
                connection.executeImmediate(transaction, statement);
                transaction.commit();
            }
            continue;
        }
        const QRegularExpressionMatch a = addColumnPattern().match(statement);
        if (a.hasMatch()) {
            const QString table = a.captured(1).toUpper(), column = a.captured(2).toUpper();
            fb::Transaction transaction(connection);
            transaction.start();
            try {
                if (!columnExists(connection, transaction, table, column)) {
                    connection.executeImmediate(transaction, statement);
                    created.append(table + QLatin1Char('.') + column);
                }
                transaction.commit();
            } catch (...) {
                if (transaction.active())
                    transaction.rollback();
                throw;
            }
            continue;
        }
        QString name;
        const Catalogue &catalogue = catalogueOf(statement, name);
        fb::Transaction transaction(connection);
        transaction.start();
        try {
            if (!exists(connection, transaction, catalogue, name)) {
                connection.executeImmediate(transaction, statement);
                created.append(name);
            }
            transaction.commit();
        } catch (...) {
            if (transaction.active())
                transaction.rollback();
            throw;
        }
    }
    return created;
}

QString schemaScript(DatabaseKind kind)
{
    QString name;
    switch (kind) {
    case DatabaseKind::Club: return resourceText(QStringLiteral(":/db/club.sql")) + QLatin1Char('\n') + ownObjectsScript();
    case DatabaseKind::Images: name = QStringLiteral(":/db/images.sql"); break;
    case DatabaseKind::Support: name = QStringLiteral(":/db/support.sql"); break;
    }
    return resourceText(name);
}

void createDatabase(fb::Connection &connection, const fb::ConnectionParams &params, DatabaseKind kind)
{
    connection.createDatabase(params);
    fb::runScript(connection, schemaScript(kind));
}

} // namespace db
