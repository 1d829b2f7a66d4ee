/*
 * Resolves a workstation's settings in layers: the cache first, then the table, then the settings
 * file, then the caller's default. What Le finds in the last two it stores through Grava, so the
 * setting moves into the database. A write opens the transaction and finds or creates the cached
 * row in iniciaGravacao, changes its value, and lets enviaLinha send and commit it. The free
 * functions go through DM when it exists and straight to the settings file otherwise.
 */
#include "data/ConfiguracaoCPU.h"

#include "common/ConfiguracaoIni.h"
#include "common/LiteraisSql.h"
#include "common/Programa.h"
#include "data/UDM.h"

int NumeroCPU = 0;

namespace {

QString grupoResolvido(const QString &grupo)
{
    return grupo.trimmed().isEmpty() ? programa::nome() : grupo;
}

// These keys are needed to reach the database, so they cannot be read from it. Matching by
// substring also covers prefixed keys such as "#CONF2#username"; letter case counts.
bool chaveDoArquivo(const QString &chave)
{
    return chave.contains(QLatin1String("Base de dados")) || chave.contains(QLatin1String("username")) ||
           chave.contains(QLatin1String("password"));
}

} // namespace

// Leaves the write transaction open: the caller must set the value and call enviaLinha, which
// commits. The returned reference points into the cache, so changing it changes what the next Le
// sees.
LinhaConfig &ConfiguracaoCPU::iniciaGravacao(const QString &grupo, const QString &chave)
{
    escrita_.IniciaTransacao(0);
    LinhaConfig *linha = cache_.Localiza(NumeroCPU, grupo, chave);
    if (!linha) {
        TFDQueryLegado &sql = escrita_.BufferDeEscrita();
        // The id is drawn before the row exists, because enviaLinha matches on it. No commit here:
        // the write that follows belongs to the same transaction, and the id must be read before
        // that write reuses the buffer.
        sql.setCommandtext(QStringLiteral("select gen_id(gen_configuracao_cpu_id, 1) from padrao"));
        escrita_.ExecutaSqlCommit(true, false, QString(), 0);
        LinhaConfig nova;
        nova.id = sql.Fields(0).AsInteger();
        linha = &cache_.Acrescenta(nova);
    }
    // A new row gets its key only here; a row found by Localiza, which ignores letter case, takes
    // over the caller's spelling.
    linha->cpu = NumeroCPU;
    linha->grupo = grupo;
    linha->chave = chave;
    return *linha;
}

// Writes the row's value columns (`colunas` with the literals `valores`) to the table,
// matched on id, and commits.
void ConfiguracaoCPU::enviaLinha(const LinhaConfig &linha, const QString &colunas, const QString &valores)
{
    // Only the columns named in `colunas` change in an existing row, so whatever must be cleared
    // has to be named with a null.
    escrita_.BufferDeEscrita().setCommandtext(
        QStringLiteral("update or INSERT INTO CONFIGURACAO_CPU (id, CPU,  GRUPO, CHAVE, ") + colunas + QStringLiteral(") VALUES (") +
        QString::number(linha.id) + QLatin1Char(',') + QString::number(NumeroCPU) + QLatin1Char(',') +
        SqlTexto(linha.grupo, 0, false, false) + QLatin1Char(',') + SqlTexto(linha.chave, 0, false, false) + QLatin1Char(',') +
        valores + QStringLiteral(");"));
    escrita_.ExecutaSqlCommit(true, true, QString(), 0);
}

QString ConfiguracaoCPU::Le(const QString &chave, const QString &grupo, const QString &valorPadrao)
{
    const QString g = grupoResolvido(grupo);
    if (NumeroCPU == 0 || chaveDoArquivo(chave))
        return LeIni(chave, g, valorPadrao);

    const QString chaveCurta = chave.left(40).trimmed();
    const QString numero = QString::number(NumeroCPU);
    if (const LinhaConfig *linha = cache_.Localiza(NumeroCPU, g, chaveCurta)) {
        escrita_.Grava_LOG(QStringLiteral("Encontrou: ") + numero + QLatin1Char('|') + g + QLatin1Char('|') + chaveCurta + QLatin1Char('|'));
        escrita_.Grava_LOG(QStringLiteral("Conteudo: ") + (linha->codigo ? QString::number(*linha->codigo) : QString()) +
                           QLatin1Char('|') + linha->descricao.value_or(QString()) + QLatin1Char('|'));
        return linha->valor();
    }
    escrita_.Grava_LOG(QStringLiteral("Nao localizou: ") + numero + QLatin1Char('|') + g + QLatin1Char('|') + chaveCurta + QLatin1Char('|'));

    TFDQueryLegado consulta(&conexao_.Conexao());
    consulta.setCommandtext(QStringLiteral("select first 1 descricao, codigo  from configuracao_CPU where cpu = ") + numero +
                            QStringLiteral(" and grupo = ") + SqlAspas(programa::nome().toLower()) +
                            QStringLiteral(" and chave = ") + SqlAspas(chaveCurta));
    consulta.Open();
    // The number wins over the text when it is not null, the same rule as LinhaConfig::valor.
    if (!consulta.IsEmpty())
        return consulta.Fields(1).IsNull() ? consulta.Fields(0).AsString() : QString::number(consulta.Fields(1).AsInteger());

    const QString doArquivo = LeIni(chave, g, NADATB);
    if (!doArquivo.isEmpty()) {
        Grava(chave, doArquivo, g, false);
        return doArquivo;
    }
    // NADATB marks a caller without a default: it gets an empty string and nothing is stored. Any
    // other default is written, so it becomes this workstation's setting and a later change of the
    // default no longer reaches it.
    if (valorPadrao != NADATB) {
        Grava(chave, valorPadrao, g, false);
        return valorPadrao;
    }
    return QString();
}

void ConfiguracaoCPU::Grava(const QString &chave, const QString &valor, const QString &grupo, bool comoTexto)
{
    // Digits-only values go to the numeric column, except those with a leading zero: a
    // number would lose it, and flag strings such as "0110" must read back as written.
    if (!comoTexto && SoNumeros(valor) && valor.size() < 10 && !valor.startsWith(QLatin1Char('0'))) {
        GravaCodigo(chave, valor.toInt(), grupo);
        return;
    }
    const QString g = grupoResolvido(grupo);
    if (NumeroCPU == 0) {
        GravaIni(chave, valor, g);
        return;
    }
    LinhaConfig &linha = iniciaGravacao(g, chave);
    // The number column wins when both are filled, so a text value must clear it.
    linha.descricao = valor;
    linha.codigo.reset();
    enviaLinha(linha, QStringLiteral("DESCRICAO, codigo"), SqlTexto(valor, 0, false, false) + QStringLiteral(",null"));
}

// The text column is left as it was, in the cache and in the table; the number hides it on
// reading.
void ConfiguracaoCPU::GravaCodigo(const QString &chave, int codigo, const QString &grupo)
{
    const QString g = grupoResolvido(grupo);
    if (NumeroCPU == 0) {
        GravaIni(chave, QString::number(codigo), g);
        return;
    }
    LinhaConfig &linha = iniciaGravacao(g, chave.left(40));
    linha.codigo = codigo;
    enviaLinha(linha, QStringLiteral("codigo"), QString::number(codigo));
}

// Without a data module there is no database: the settings file answers alone.
QString LeConfCPU(const QString &chave, const QString &grupo, const QString &valorPadrao)
{
    if (!DM)
        return LeIni(chave, grupoResolvido(grupo), valorPadrao);
    return DM->Configuracao.Le(chave, grupo, valorPadrao);
}

void GravaConfCPU(const QString &chave, const QString &valor, const QString &grupo, bool comoTexto)
{
    if (!DM)
        GravaIni(chave, valor, grupoResolvido(grupo));
    else
        DM->Configuracao.Grava(chave, valor, grupo, comoTexto);
}

void GravaConfCPUCodigo(const QString &chave, int codigo, const QString &grupo)
{
    if (!DM)
        GravaIni(chave, QString::number(codigo), grupoResolvido(grupo));
    else
        DM->Configuracao.GravaCodigo(chave, codigo, grupo);
}

// This text is the IP value that picks the terminal's row in AbreLinhaTerminal, so changing the
// setting leads to another row.
QString IdentificacaoEstacao()
{
    return LeConfCPU(QStringLiteral("Identificacao"), QStringLiteral("tb_pdv"), NADATB);
}

// The placeholder must be the whole string: "tembro_000.gdb" counts in any letter case, but with a
// server in front it does not.
bool SemBancoConfigurado(const QString &stringBanco)
{
    return stringBanco.trimmed().isEmpty() || stringBanco.compare(QLatin1String("tembro_000.gdb"), Qt::CaseInsensitive) == 0;
}

// Tries the prefixed key in the program's section, then the plain one in "geral", where the
// interactive setup writes. With prefix "#CONF2#" and name "IMG" the first key is "#CONF2#Base de
// dados IMG".
QString LeConfBaseDados(const QString &nome, const QString &prefixo)
{
    const QString valor = LeIni(prefixo + QStringLiteral("Base de dados ") + nome, programa::nome(), NADATB);
    if (!valor.isEmpty())
        return valor;
    return LeIni(QStringLiteral("Base de dados ") + nome, QStringLiteral("geral"), NADATB);
}
