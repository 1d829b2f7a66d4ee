#pragma once
// Why the settings file does not tell which database to open: missing, empty, not text,
// without the sections read or without the key. Said in the operator's words, so that the
// start-up can show it instead of opening an empty board in silence.

#include <QString>
#include <QStringList>

// What makes the file at `caminho` no settings file at all: "não foi encontrado", "está
// vazio", "não é um arquivo de texto (...)"; empty for a text file.
QString ProblemaDeFormatoIni(const QString &caminho);

// The same, and then a text file without any of `secoes`: "não tem a seção [X] nem a seção [Y]".
QString ProblemaDeEstruturaIni(const QString &caminho, const QStringList &secoes);

// What is wrong with the settings file `caminho` for reading `chave` from `secoes` (in the
// order they are searched), as the end of a sentence that begins with the file's name:
// "está vazio", "não tem a seção [X] nem a seção [Y]", ... Empty when the key has a value
// other than the placeholder "tembro_000.gdb".
QString ProblemaDoArquivoIni(const QString &caminho, const QStringList &secoes, const QString &chave);

// The whole message: the file named, what is missing and where the database is given.
QString MensagemArquivoIniInutil(const QString &caminho, const QString &problema, const QString &chave);
