#pragma once
// Outside text quoted in a message (settings values, file names, database paths, server
// error texts), cut to a bounded piece so that no file or server can fill the screen.

#include <QString>

// Enough for any real path (Windows' MAX_PATH is 260) or settings value.
inline constexpr qsizetype kLimiteCitacao = 300;
// A server's error text holds several lines and, for a statement, the statement itself.
inline constexpr qsizetype kLimiteCitacaoErro = 2000;

// `texto` whole when it has at most `limite` characters (code points, so a character outside
// the Basic Multilingual Plane counts once and is never cut in half); otherwise its first
// `limite` characters followed by "…".
QString CitaTextoExterno(const QString &texto, qsizetype limite = kLimiteCitacao);
