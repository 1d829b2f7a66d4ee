#pragma once
// Choosing, fetching and loading the Firebird client library. The setting names the
// library as the suite knows it ("fbclient30.dll", "fbclient25.dll"); here each name stands
// for the client library file of this system.

#include "fb/ClientLibrary.h"

#include <QString>
#include <memory>
#include <stdexcept>

// "fbclient30.dll" when the setting is exactly "30", else "fbclient25.dll".
QString NomeBibliotecaCliente(const QString &versaoFirebird);
// The file of this system that a library name stands for.
QString ArquivoBibliotecaCliente(const QString &nomeBiblioteca);
// Whether the library can be found: in the program's folder, or through the system.
bool BibliotecaPresente(const QString &nomeBiblioteca);

class ErroDownload : public std::runtime_error {
public:
    explicit ErroDownload(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// Fetches EnderecoArquivos + "/arquivos/" + the library name over HTTPS (certificates
// verified) into the program's folder under the file name of this system. The file is kept
// only when its SHA-256 matches the configured digest; an existing file is never replaced.
// Throws ErroDownload naming what went wrong.
void BaixaBibliotecaCliente(const QString &nomeBiblioteca);
