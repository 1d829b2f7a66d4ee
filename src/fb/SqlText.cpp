/*
 * Measures the quoted text or comment starting at a position, so that callers can step over it
 * whole.
 */
#include "fb/SqlText.h"

namespace fb {

SqlSpan sqlSpanAt(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                // A doubled quote stands for itself: in 'it''s' j jumps from 3 to 5, then stops at
                // 6, giving end 7.
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return {SqlRun::Quoted, std::min(j + 1, n), j < n};
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        const qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
        return {SqlRun::LineComment, j < 0 ? n : j};
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
        return {SqlRun::BlockComment, j < 0 ? n : j + 2, j >= 0};
    }
    return {SqlRun::None, i};
}

} // namespace fb
