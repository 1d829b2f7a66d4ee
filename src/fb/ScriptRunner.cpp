#include "fb/ScriptRunner.h"

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

namespace fb {

namespace {

const QRegularExpression &setTermPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isSkippedCommand(const QString &statement)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|TERM)\\b|COMMIT(\\s+WORK)?\\s*$|ROLLBACK(\\s+WORK)?\\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto finish = [&]() {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const QRegularExpressionMatch term = setTermPattern().match(statement);
        if (term.hasMatch()) {
            terminator = term.captured(1);
            return;
        }
        statements.append(statement);
    };

    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            current += script.mid(i, (j < 0 ? n : j + 2) - i);
            i = j < 0 ? n : j + 2;
        } else if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

void runScript(Connection &connection, const QString &script)
{
    Transaction transaction(connection);
    for (const QString &statement : splitScript(script)) {
        if (isSkippedCommand(statement))
            continue;
        try {
            transaction.start();
            Statement st(connection, transaction);
            st.prepare(statement);
            st.execute();
            transaction.commit();
        } catch (const Error &e) {
            transaction.abandon();
            throw Error(e.call(), e.message() + QStringLiteral("\nStatement: ") + statement, e.iscCode(), e.sqlCode(),
                        e.sqlState(), e.codes());
        }
    }
}

} // namespace fb
