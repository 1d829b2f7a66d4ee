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

bool chaveDoArquivo(const QString &chave)
{
    return chave.contains(QLatin1String("Base de dados")) || chave.contains(QLatin1String("username")) ||
           chave.contains(QLatin1String("password"));
}

// The cache row of the key, or a new one whose id comes from the generator.
LinhaConfig &linhaParaGravar(const QString &grupo, const QString &chaveBusca)
{
    if (LinhaConfig *linha = DM->config.Localiza(NumeroCPU, grupo, chaveBusca))
        return *linha;
    DM->SQL.setCommandtext(QStringLiteral("select gen_id(gen_configuracao_cpu_id, 1) from padrao"));
    DM->ExecutaSqlCommit(true, false, QString(), 0);
    LinhaConfig nova;
    nova.id = DM->SQL.Fields(0).AsInteger();
    return DM->config.Acrescenta(nova);
}

// Begins the write and gives the cache row of the key, found or new, keyed to this computer.
LinhaConfig &iniciaGravacao(const QString &grupo, const QString &chave)
{
    DM->IniciaTransacao(0);
    LinhaConfig &linha = linhaParaGravar(grupo, chave);
    linha.cpu = NumeroCPU;
    linha.grupo = grupo;
    linha.chave = chave;
    return linha;
}

// Writes the row's value column (`coluna` with the literal `valor`) to the table, matched on id.
void enviaLinha(const LinhaConfig &linha, const QString &coluna, const QString &valor)
{
    DM->SQL.setCommandtext(QStringLiteral("update or INSERT INTO CONFIGURACAO_CPU (id, CPU,  GRUPO, CHAVE, ") + coluna +
                           QStringLiteral(") VALUES (") + QString::number(linha.id) + QLatin1Char(',') +
                           QString::number(NumeroCPU) + QLatin1Char(',') + SqlTexto(linha.grupo, 0, false, false) +
                           QLatin1Char(',') + SqlTexto(linha.chave, 0, false, false) + QLatin1Char(',') + valor +
                           QStringLiteral(");"));
    DM->ExecutaSqlCommit(true, true, QString(), 0);
}

} // namespace

QString LeConfCPU(const QString &chave, const QString &grupo, const QString &valorPadrao)
{
    const QString g = grupoResolvido(grupo);
    if (NumeroCPU == 0 || chaveDoArquivo(chave))
        return LeIni(chave, g, valorPadrao);

    const QString chaveCurta = chave.left(40).trimmed();
    const QString numero = QString::number(NumeroCPU);
    if (const LinhaConfig *linha = DM->config.Localiza(NumeroCPU, g, chaveCurta)) {
        DM->Grava_LOG(QStringLiteral("Encontrou: ") + numero + QLatin1Char('|') + g + QLatin1Char('|') + chaveCurta + QLatin1Char('|'));
        DM->Grava_LOG(QStringLiteral("Conteudo: ") + (linha->codigo ? QString::number(*linha->codigo) : QString()) +
                      QLatin1Char('|') + linha->descricao.value_or(QString()) + QLatin1Char('|'));
        return linha->valor();
    }
    DM->Grava_LOG(QStringLiteral("Nao localizou: ") + numero + QLatin1Char('|') + g + QLatin1Char('|') + chaveCurta + QLatin1Char('|'));

    TFDQueryLegado consulta(&DM->SQLConnection1.Conexao());
    consulta.setCommandtext(QStringLiteral("select first 1 descricao, codigo  from configuracao_CPU where cpu = ") + numero +
                            QStringLiteral(" and grupo = ") + SqlAspas(programa::nome().toLower()) +
                            QStringLiteral(" and chave = ") + SqlAspas(chaveCurta));
    consulta.Open();
    if (!consulta.IsEmpty())
        return consulta.Fields(1).IsNull() ? consulta.Fields(0).AsString() : QString::number(consulta.Fields(1).AsInteger());

    const QString doArquivo = LeIni(chave, g, NADATB);
    if (!doArquivo.isEmpty()) {
        GravaConfCPU(chave, doArquivo, g, false);
        return doArquivo;
    }
    if (valorPadrao != NADATB) {
        GravaConfCPU(chave, valorPadrao, g, false);
        return valorPadrao;
    }
    return QString();
}

void GravaConfCPU(const QString &chave, const QString &valor, const QString &grupo, bool comoTexto)
{
    // Digits-only values go to the numeric column, except those with a leading zero: a
    // number would lose it, and flag strings such as "0110" must read back as written.
    if (!comoTexto && SoNumeros(valor) && valor.size() < 10 && !valor.startsWith(QLatin1Char('0'))) {
        GravaConfCPUCodigo(chave, valor.toInt(), grupo);
        return;
    }
    const QString g = grupoResolvido(grupo);
    if (NumeroCPU == 0) {
        GravaIni(chave, valor, g);
        return;
    }
    LinhaConfig &linha = iniciaGravacao(g, chave);
    linha.descricao = valor;
    enviaLinha(linha, QStringLiteral("DESCRICAO"), SqlTexto(valor, 0, false, false));
}

void GravaConfCPUCodigo(const QString &chave, int codigo, const QString &grupo)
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

QString IdentificacaoEstacao()
{
    return LeConfCPU(QStringLiteral("Identificacao"), QStringLiteral("tb_pdv"), NADATB);
}

QString LeConfBaseDados(const QString &nome, const QString &prefixo)
{
    const QString valor = LeIni(prefixo + QStringLiteral("Base de dados ") + nome, programa::nome(), NADATB);
    if (!valor.isEmpty())
        return valor;
    return LeIni(QStringLiteral("Base de dados ") + nome, QStringLiteral("geral"), NADATB);
}
