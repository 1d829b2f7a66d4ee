#pragma once
// Runs SQL scripts in the form isql reads them: statements end with the current
// terminator (";" unless SET TERM changes it); comments and literals are respected.

#include <QString>
#include <QStringList>

namespace fb {

class Connection;

// Splits a script into statements, without terminators and without SET TERM lines.
QStringList splitScript(const QString &script);

// Runs every statement of the script, each committed on its own (DDL must be committed
// before later statements can use it). SET NAMES / SET SQL DIALECT / SET AUTODDL lines are
// skipped; COMMIT and ROLLBACK statements are accepted and do nothing more.
// Throws fb::Error for the first statement that fails, naming it.
void runScript(Connection &connection, const QString &script);

} // namespace fb
