/*
 * Splits a script into statements and runs them in one of two ways. checkScript does the splitting
 * for both and keeps the first error it finds. runScript commits after each statement, while
 * ScriptRunner holds the split script and runs it in one transaction, or in batches. ScriptRunner
 * needs setScript before executeAll, and its committed_ index lets a later executeAll resume after
 * the last commit.
 */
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

ScriptCheck checkScript(const QString &script)
{
    static const QRegularExpression anySetTerm(QStringLiteral("^\\s*SET\\s+TERM\\b"), QRegularExpression::CaseInsensitiveOption);
    ScriptCheck check;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    // Keeps only the first error, since an early mistake such as an open quote can cause later
    // ones.
    auto fail = [&](const QString &error) {
        if (check.error.isEmpty())
            check.error = error;
    };
    auto finish = [&]() {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        // The pattern accepts exactly one word: "SET TERM ^" makes ^ the terminator, while "SET
        // TERM ^ !" falls through to the next test and is reported. Neither reaches the statement
        // list.
        const QRegularExpressionMatch term = setTermPattern().match(statement);
        if (term.hasMatch()) {
            terminator = term.captured(1);
            return;
        }
        if (anySetTerm.match(statement).hasMatch()) {
            fail(QStringLiteral("SET TERM names no single new terminator: %1").arg(statement.left(80)));
            return;
        }
        check.statements.append(statement);
    };

    while (i < n) {
        // Comes before the terminator test, so a semicolon inside a literal or comment does not
        // end the statement.
        if (const SqlSpan span = sqlSpanAt(script, i); span.kind != SqlRun::None) {
            if (!span.closed)
                fail(QStringLiteral("A %1 opened at character %2 is never closed")
                         .arg(span.kind == SqlRun::Quoted ? QStringLiteral("quoted text") : QStringLiteral("comment"))
                         .arg(i + 1));
            // Line comments are dropped; literals and block comments stay in the statement.
            if (span.kind != SqlRun::LineComment)
                current += script.mid(i, span.end - i);
            // The newline after a line comment lies outside its span and is copied on the next
            // turn, so the words on either side stay apart.
            i = span.end;
        } else if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        } else {
            current += script[i];
            ++i;
        }
    }
    // The last statement may lack a terminator; if only blanks remain, finish adds nothing.
    finish();
    return check;
}

QStringList splitScript(const QString &script)
{
    return checkScript(script).statements;
}

void runScript(Connection &connection, const QString &script)
{
    Transaction transaction(connection);
    for (const QString &statement : splitScript(script)) {
        if (isSkippedCommand(statement))
            continue;
        try {
            // A transaction for each statement: when one fails, those before it stay committed.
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

namespace fb {

void ScriptRunner::setScript(const QString &script)
{
    check_ = checkScript(script);
    committed_ = 0;
}

bool ScriptRunner::validateAll()
{
    return check_.error.isEmpty();
}

void ScriptRunner::executeAll(Connection &connection)
{
    if (!check_.error.isEmpty())
        throw Error(check_.error);
    const int total = static_cast<int>(check_.statements.size());
    Transaction transaction(connection);
    int sinceCommit = 0;
    // Starts at the first uncommitted statement. With commitEvery 2 and a failure at index 3, the
    // commit after index 1 left committed_ at 2, so the next call repeats index 2 as well.
    for (int i = committed_; i < total; ++i) {
        const QString &statement = check_.statements[i];
        if (isSkippedCommand(statement)) {
            if (onProgress)
                onProgress(i + 1, total);
            continue;
        }
        try {
            // True for the first command and again after an intermediate commit.
            if (!transaction.active())
                transaction.start();
            Statement st(connection, transaction);
            st.prepare(statement);
            st.execute();
        } catch (const Error &e) {
            transaction.abandon();
            Error named(e.call(), e.message() + QStringLiteral("\nStatement: ") + statement, e.iscCode(), e.sqlCode(),
                        e.sqlState(), e.codes());
            // The constructor used above takes no SQL text, so it has to be carried over
            // separately.
            named.setSql(e.sql());
            throw named;
        }
        // Skipped commands never get here, so only executed ones count towards a batch.
        if (commitEvery_ > 0 && ++sinceCommit == commitEvery_) {
            transaction.commit();
            committed_ = i + 1;
            sinceCommit = 0;
        }
        if (onProgress)
            onProgress(i + 1, total);
    }
    // Nothing is open when the last batch was just committed or every command was skipped.
    if (transaction.active())
        transaction.commit();
    committed_ = total;
}

} // namespace fb
