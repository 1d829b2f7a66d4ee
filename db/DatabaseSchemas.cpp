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

} // namespace

QString ownObjectsScript()
{
    return resourceText(QStringLiteral(":/db/proprio.sql"));
}

namespace {

// One statement of the program's objects script, read once for both the look and the
// creation: a grant (the object it grants on), or what makes an object or a column, with the
// lookup that finds it in the catalogue and the name it is reported by once made.
struct OwnStatement {
    QString text;
    QString grantOn;
    QString lookup;
    QStringList lookupParameters;
    QString made;
};

QList<OwnStatement> ownStatements()
{
    static const QRegularExpression create(QStringLiteral(R"(^(?:\s+|--[^\n]*\n)*CREATE\s+(\w+)\s+(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression grant(QStringLiteral(R"(^(?:\s+|--[^\n]*\n)*GRANT\s.*\sON\s+(?:GENERATOR\s+|SEQUENCE\s+|TABLE\s+)?(\w+)\s+TO\s)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression addColumn(QStringLiteral(R"(^(?:\s+|--[^\n]*\n)*ALTER\s+TABLE\s+(\w+)\s+ADD\s+(\w+)\s)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<OwnStatement> statements;
    for (const QString &text : fb::splitScript(ownObjectsScript())) {
        OwnStatement st;
        st.text = text;
        if (const QRegularExpressionMatch g = grant.match(text); g.hasMatch()) {
            st.grantOn = g.captured(1).toUpper();
        } else if (const QRegularExpressionMatch a = addColumn.match(text); a.hasMatch()) {
            const QString table = a.captured(1).toUpper(), column = a.captured(2).toUpper();
            st.lookup = QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = ? and rdb$field_name = ?");
            st.lookupParameters = {table, column};
            st.made = table + QLatin1Char('.') + column;
        } else {
            const QRegularExpressionMatch m = create.match(text);
            if (!m.hasMatch())
                throw fb::Error(QStringLiteral("Not a CREATE statement in the program's objects: ") + text.left(60));
            const QString kind = m.captured(1).toUpper();
            const Catalogue *catalogue = nullptr;
            for (const Catalogue &c : kCatalogues)
                if (kind == QLatin1String(c.kind))
                    catalogue = &c;
            if (!catalogue)
                throw fb::Error(QStringLiteral("Unknown kind of object in the program's objects: ") + kind);
            st.made = m.captured(2).toUpper(); // unquoted names are kept in upper case
            st.lookup = QStringLiteral("select 1 from %1 where %2 = ?").arg(QLatin1String(catalogue->table), QLatin1String(catalogue->column));
            st.lookupParameters = {st.made};
        }
        statements.append(st);
    }
    return statements;
}

bool found(fb::Statement &lookup, fb::Transaction &transaction, const OwnStatement &st)
{
    for (int i = 0; i < st.lookupParameters.size(); ++i)
        lookup.setParameter(i, fb::Value(st.lookupParameters.at(i)));
    return !lookup.execute(transaction).rows.empty();
}

// Whether every object and column of the script is in the database, seen in one read-only
// transaction with each lookup prepared once: the usual answer at start-up, found without a
// write (each transaction that may write costs the database a page write).
bool allPresent(fb::Connection &connection, const QList<OwnStatement> &statements)
{
    fb::Transaction transaction(connection, fb::Transaction::Access::ReadOnly);
    transaction.start();
    std::map<QString, std::unique_ptr<fb::Statement>> lookups;
    for (const OwnStatement &st : statements) {
        if (st.lookup.isEmpty())
            continue;
        std::unique_ptr<fb::Statement> &lookup = lookups[st.lookup];
        if (!lookup) {
            lookup = std::make_unique<fb::Statement>(connection, transaction);
            lookup->prepare(st.lookup);
        }
        if (!found(*lookup, transaction, st))
            return false;
    }
    lookups.clear();
    transaction.commit();
    return true;
}

} // namespace

QStringList addMissingOwnObjects(fb::Connection &connection)
{
    const QList<OwnStatement> statements = ownStatements();
    if (allPresent(connection, statements))
        return {};
    QStringList created;
    for (const OwnStatement &st : statements) {
        // A grant goes with the creation of its object: an object that was there already keeps
        // the rights its owner gave it.
        if (!st.grantOn.isEmpty()) {
            if (created.contains(st.grantOn)) {
                fb::Transaction transaction(connection);
                transaction.start();
                connection.executeImmediate(transaction, st.text);
                transaction.commit();
            }
            continue;
        }
        fb::Transaction transaction(connection);
        transaction.start();
        try {
            bool there = false;
            {
                fb::Statement lookup(connection, transaction);
                lookup.prepare(st.lookup);
                there = found(lookup, transaction, st);
            }
            if (!there) {
                connection.executeImmediate(transaction, st.text);
                created.append(st.made);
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
