#pragma once
// The program's CSV text: every field in double quotes with its quotes doubled, fields
// separated by ",", lines ended by CRLF, files in the Windows-1252 code page.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace csv {

// The field quoted, its quotes doubled, so a quote, a comma or a line break reads back as itself.
QString Campo(const QString &texto);
// The fields of one line, quoted and joined, with the line's CRLF.
QString Linha(const QStringList &campos);
// The text in the Windows-1252 code page; characters it cannot hold become "?", as the
// platform's own conversion to an 8-bit code page does.
QByteArray EmCp1252(const QString &texto);
// Writes `linhas` (the first one the titles) to `caminho`, replacing it; false with the
// reason in `erro` when the file could not be written.
bool Grava(const QString &caminho, const QList<QStringList> &linhas, QString *erro = nullptr);

} // namespace csv
