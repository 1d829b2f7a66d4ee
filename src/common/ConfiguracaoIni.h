#pragma once
// The settings file "tembro.ini" (beside the executable in a portable install, else in the
// user's configuration folder: LocaisConfiguracao.h): one key at a time, with the fallbacks
// every caller relies on.

#include <QString>
#include <QStringList>

// Folder, with trailing separator, in which GravaIni and ApagaChaveIni open "tembro.ini".
// Empty until the data module sets it to the settings folder at start-up.
extern QString PastaIni;

// The settings file LeIni reads: "tembro.ini" in the settings folder, found on every call.
QString ArquivoIniDoPrograma();
// The sections LeIni searches for `secao` (empty or blank: the program's own), in order.
QStringList SecoesDeLeitura(const QString &secao);

// "No default": passed as the default of LeIni, suppresses the default and its write-back.
inline const QString NADATB = QStringLiteral("NADATB");

// The value of `chave` in `secao` (empty or blank: the program's own section). When the
// value is blank, the default (unless NADATB) is returned and written back to the program's
// file; when it is still blank and the section is not "geral", the "geral" value is returned.
QString LeIni(const QString &chave, const QString &secao, const QString &padrao);
void GravaIni(const QString &chave, const QString &valor, const QString &secao);
void ApagaChaveIni(const QString &chave, const QString &secao);
