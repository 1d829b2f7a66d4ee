#pragma once
// Finds the parameters of a statement: positional "?" and named ":name" markers outside
// string literals, quoted identifiers and comments. Named markers become "?" in the text
// sent to the server. Module definitions (CREATE/ALTER/RECREATE ...) and EXECUTE BLOCK use
// ":name" for their own variables, so only their "?" markers are parameters.

#include <QString>
#include <QStringList>

namespace fb {

struct ParsedStatement {
    QString text;          // the statement as sent to the server
    QStringList positions; // one entry per "?" of `text`: the name, or empty for "?"
};

ParsedStatement parseParameters(const QString &sql);

} // namespace fb
