/*
 * Rewrites a statement in one pass from left to right, stepping over quoted text and comments with
 * sqlSpanAt and noting a name, or an empty string, for each marker it meets.
 */
#include "fb/ParameterParser.h"

#include "fb/SqlText.h"

#include <QRegularExpression>

namespace fb {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

bool namedMarkersAllowed(const QString &sql)
{
    static const QRegularExpression moduleStatement(
        QStringLiteral("^\\s*(CREATE|ALTER|RECREATE|EXECUTE\\s+BLOCK)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return !moduleStatement.match(sql).hasMatch();
}

} // namespace

ParsedStatement parseParameters(const QString &sql)
{
    ParsedStatement out;
    const bool named = namedMarkersAllowed(sql);
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Tested before the markers, so a question mark or colon inside a literal or comment is
        // copied and never counted.
        if (const SqlSpan span = sqlSpanAt(sql, i); span.kind != SqlRun::None) {
            out.text += sql.mid(i, span.end - i);
            i = span.end;
        } else if (c == QLatin1Char('?')) {
            out.positions.append(QString());
            out.text += c;
            ++i;
        } else if (named && c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])) {
            // In "a = :id" the colon is at 4 and j stops at 7, so the name is the 2 characters
            // from 5. A name used twice gets two entries.
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j]))
                ++j;
            out.positions.append(sql.mid(i + 1, j - i - 1));
            out.text += QLatin1Char('?');
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

} // namespace fb
