#pragma once
// Runs SQL scripts in the form isql reads them: statements end with the current
// terminator (";" unless SET TERM changes it); comments and literals are respected.

#include <QString>
#include <QStringList>
#include <functional>

namespace fb {

class Connection;

// Splits a script into statements, without terminators and without SET TERM lines.
QStringList splitScript(const QString &script);

// A script split before anything runs, with what the split itself could tell was wrong.
struct ScriptCheck {
    QStringList statements;
    QString error; // empty when the script splits cleanly
};

// Splits like splitScript and reports a literal, quoted name or comment left open (it would
// swallow every terminator after it) and a SET TERM that names no terminator.
ScriptCheck checkScript(const QString &script);

// Runs every statement of the script, each committed on its own (DDL must be committed
// before later statements can use it). SET NAMES / SET SQL DIALECT / SET AUTODDL lines are
// skipped; COMMIT and ROLLBACK statements are accepted and do nothing more.
// Throws fb::Error for the first statement that fails, naming it.
void runScript(Connection &connection, const QString &script);

// A script run as one unit of work: its statements run in one transaction that is committed
// at the end, or, with commitEvery set, also after every that many commands. A failure rolls
// back whatever was not committed yet. SET NAMES / SQL DIALECT / AUTODDL and COMMIT /
// ROLLBACK lines are skipped, so a script cannot break its own unit.
//
// Firebird makes a table, view or column created in a transaction usable by DML only after
// that transaction commits; such a script fails when it runs (and leaves nothing behind).
class ScriptRunner {
public:
    // 0: no intermediate commits.
    void setCommitEvery(int commands) { commitEvery_ = commands < 0 ? 0 : commands; }
    int commitEvery() const { return commitEvery_; }

    // Replaces the script; nothing is checked or run yet.
    void setScript(const QString &script);
    void clear() { setScript(QString()); }
    const QStringList &statements() const { return check_.statements; }

    // Checks what can be checked before anything runs: the split and the terminators. The
    // statements are not prepared here, because one may use what an earlier one creates.
    bool validateAll();
    const QString &validationError() const { return check_.error; }

    // Runs the statements not committed yet on `connection`. Throws fb::Error for the first
    // statement that fails (its text is in the message) after rolling back the open part; a
    // later call (after a reconnection) starts again at the first statement not committed.
    void executeAll(Connection &connection);
    // Statements whose work is committed.
    int committedCount() const { return committed_; }
    // Called after each command of a run with the commands done and the commands in all.
    std::function<void(int done, int total)> onProgress;

private:
    int commitEvery_ = 0;
    ScriptCheck check_;
    int committed_ = 0;
};

} // namespace fb
