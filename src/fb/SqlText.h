#pragma once
// Reading SQL text: the parts where markers and terminators do not count.

#include <QString>

namespace fb {

enum class SqlRun { None, Quoted, LineComment, BlockComment };

struct SqlSpan {
    SqlRun kind = SqlRun::None;
    qsizetype end = 0;   // index just past the run
    bool closed = true;  // false for a literal or block comment the text leaves open
};

// The string literal, quoted identifier or comment that starts at `i` (a doubled quote stays
// inside its literal; an unterminated one runs to the end, not closed). Kind None when none
// starts there.
SqlSpan sqlSpanAt(const QString &sql, qsizetype i);

} // namespace fb
