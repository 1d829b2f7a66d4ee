/*
 * Reads, writes and deletes single settings through ArquivoIni, with a blank section standing for
 * programa::nome(). LeIni locates the file through locaisConfiguracao, while writes build the path
 * from PastaIni. Both must lead to the same folder for a written default to be found by the next
 * read.
 */
#include "common/ConfiguracaoIni.h"

#include "common/ArquivoIni.h"
#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"

#include <QDir>

QString PastaIni;

namespace {

const QString kArquivo = QStringLiteral("tembro.ini");

QString secaoResolvida(const QString &secao)
{
    return secao.trimmed().isEmpty() ? programa::nome() : secao;
}

ArquivoIni arquivoDeGravacao()
{
    return ArquivoIni(PastaIni + kArquivo);
}

} // namespace

QString ArquivoIniDoPrograma()
{
    return QDir(locaisConfiguracao::pastaIni()).filePath(kArquivo);
}

QStringList SecoesDeLeitura(const QString &secao)
{
    const QString s = secaoResolvida(secao);
    if (s == QLatin1String("geral"))
        return {s};
    return {s, QStringLiteral("geral")};
}

QString LeIni(const QString &chave, const QString &secao, const QString &padrao)
{
    const ArquivoIni arquivo(ArquivoIniDoPrograma());
    const QString s = secaoResolvida(secao);
    QString valor = arquivo.le(s, chave);
    // A non-blank default ends the search here: it is stored and returned, and "geral" is not
    // consulted.
    if (valor.trimmed().isEmpty() && padrao != NADATB) {
        valor = padrao;
        GravaIni(chave, padrao, s);
    }
    // Passing NADATB keeps this second lookup from writing, and the section test stops the
    // recursion after one level.
    if (valor.trimmed().isEmpty() && s != QLatin1String("geral"))
        valor = LeIni(chave, QStringLiteral("geral"), NADATB);
    return valor;
}

void GravaIni(const QString &chave, const QString &valor, const QString &secao)
{
    arquivoDeGravacao().grava(secaoResolvida(secao), chave, valor);
}

void ApagaChaveIni(const QString &chave, const QString &secao)
{
    arquivoDeGravacao().apaga(secaoResolvida(secao), chave);
}
