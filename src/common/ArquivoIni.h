#pragma once
// An INI settings file read and written as the Windows profile-file services do: sections
// and keys match without regard to letter case, values are read trimmed (and without one
// pair of enclosing quotes), a missing file reads as empty values, the first write creates
// the file, and a write keeps the file's other sections, keys and comments. The text is in
// the Windows Latin-1 code page. The file is read once and kept in memory, shared by every
// object on the same path; a write goes to the disk at once and into the kept copy, and a
// file changed by another program is read again.

#include <QString>

class ArquivoIni {
public:
    explicit ArquivoIni(QString caminho) : caminho_(std::move(caminho)) {}

    const QString &caminho() const { return caminho_; }
    // The value, or an empty text when the section or key is absent.
    QString le(const QString &secao, const QString &chave) const;
    bool existe(const QString &secao, const QString &chave) const;
    bool existeSecao(const QString &secao) const;
    // Throws ErroConversao when the text does not fit the code page, std::runtime_error
    // when the file cannot be written.
    void grava(const QString &secao, const QString &chave, const QString &valor);
    void apaga(const QString &secao, const QString &chave);

private:
    QString caminho_;
};
