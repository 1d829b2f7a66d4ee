/*
 * Explains in words why a settings file yields no database, through three checks built on one
 * another: format, then sections, then the key's value. Each outer check runs the inner one first
 * and passes its answer on, so the most basic problem is the one reported. An empty text means
 * that no problem was found at that level. The texts are sentence endings, which
 * MensagemArquivoIniInutil sets after the file's name.
 */
#include "common/DiagnosticoIni.h"

#include "common/ArquivoIni.h"
#include "common/CitaTexto.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A settings file is text: a NUL byte, or control characters other than tab, line breaks and
// the old end-of-file mark, mean some other kind of file was put in its place.
bool pareceBinario(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Where char is signed, accented letters (0x80 and up) would be negative and count as
        // control characters without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != 0x1A)
            return true;
    }
    return false;
}

QString listaDeSecoes(const QStringList &secoes, const QString &ligacao)
{
    QStringList nomes;
    for (const QString &s : secoes)
        nomes << QStringLiteral("[") + s + QStringLiteral("]");
    return nomes.join(ligacao);
}

} // namespace

QString ProblemaDeFormatoIni(const QString &caminho)
{
    if (!QFileInfo::exists(caminho))
        return QStringLiteral("não foi encontrado");
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("não pôde ser lido (") + CitaTextoExterno(arquivo.errorString()) + QLatin1Char(')');
    const QByteArray bytes = arquivo.readAll();
    // A file of nothing but blanks and line breaks also counts as empty.
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("está vazio");
    if (pareceBinario(bytes))
        return QStringLiteral("não é um arquivo de texto (tem conteúdo binário)");
    return QString();
}

QString ProblemaDeEstruturaIni(const QString &caminho, const QStringList &secoes)
{
    if (const QString formato = ProblemaDeFormatoIni(caminho); !formato.isEmpty())
        return formato;
    const ArquivoIni ini(caminho);
    // One section is enough, since the key is searched in all of them.
    for (const QString &s : secoes)
        if (ini.existeSecao(s))
            return QString();
    return QStringLiteral("não tem a seção ") + listaDeSecoes(secoes, QStringLiteral(" nem a seção "));
}

QString ProblemaDoArquivoIni(const QString &caminho, const QStringList &secoes, const QString &chave)
{
    if (const QString estrutura = ProblemaDeEstruturaIni(caminho, secoes); !estrutura.isEmpty())
        return estrutura;
    const ArquivoIni ini(caminho);
    // The first section with a non-blank value decides and later ones are not looked at; a blank
    // value passes the search on.
    for (const QString &s : secoes) {
        const QString valor = ini.le(s, chave);
        // Tested before the non-blank check, which would accept the placeholder as a database.
        // Case and outer blanks are ignored, so " TEMBRO_000.GDB " matches too.
        if (valor.trimmed().compare(QLatin1String("tembro_000.gdb"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("indica o banco \"") + CitaTextoExterno(valor.trimmed()) +
                   QStringLiteral("\", que só marca o lugar de um banco de dados, na chave \"") + chave + QStringLiteral("\"");
        if (!valor.trimmed().isEmpty())
            return QString();
    }
    return QStringLiteral("não tem a chave \"") + chave + QStringLiteral("\" com o banco de dados (procurada nas seções ") +
           listaDeSecoes(secoes, QStringLiteral(" e ")) + QLatin1Char(')');
}

QString MensagemArquivoIniInutil(const QString &caminho, const QString &problema, const QString &chave)
{
    // `problema` must not be empty: it supplies the verb, as in "O arquivo de configurações X está
    // vazio."
    return QStringLiteral("O arquivo de configurações ") + CitaTextoExterno(caminho) + QLatin1Char(' ') + problema +
           QStringLiteral(".\rSem ele o quadro não sabe qual banco de dados abrir e fica sem locais. Informe o banco de dados "
                          "do clube na chave \"") +
           chave + QStringLiteral("\" (por exemplo servidor:/caminho/clube.fdb) e abra o programa de novo.");
}
