#include "fb/ScriptRunner.h"

#include "fb/SqlText.h"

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
        if (const SqlSpan span = sqlSpanAt(script, i); span.kind != SqlRun::None) {
            // Line comments are dropped; literals and block comments stay in the statement.
            if (span.kind != SqlRun::LineComment)
                current += script.mid(i, span.end - i);
            i = span.end;
        } else if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        } else {
            current += script[i];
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
