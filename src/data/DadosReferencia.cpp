// Reference tables kept in memory, contact entries, the duplicated-voucher check and the CSV export of q2.

#include "data/DadosReferencia.h"

#include "common/Cp1252.h"
#include "common/Csv.h"
#include "common/Erros.h"
#include "common/LiteraisSql.h"
#include "common/Sistema.h"
#include "data/AjudantesDados.h"
#include "data/Operador.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

#include <QDir>
#include <QSaveFile>

// Each of these groups holds parallel lists: index i in every list of a group belongs to the same
// row, so they must be filled together.
ListasCategorias CategoriasSocio;
ListasCategorias CategoriasNaoSocio;
ListasBancos Bancos;
ListasParentescos Parentescos;
ListasProdutos Produtos;
// Code of the default bank, not its index in the lists; -1 until Carrega_Bancos finds a bank.
int BancoPadrao = -1;
// Spliced unquoted between the table name and "order by", so it must be empty or a complete where
// clause. It is read at each load, so a change shows only after the next Carrega_Categorias.
QString FiltroCategorias;
TabelaFornecedores qFornecedores;

namespace {

// Every statement of these services, built here and nowhere else.
namespace sql {

QString categorias()
{
    return QStringLiteral("select Codigo, Descricao, liberadocobranca, categoria_naosocio from cat001 ") + FiltroCategorias +
           QStringLiteral(" order by descricao, codigo");
}

// Column order is a contract with Carrega_Bancos, which reads by position: the first nine columns
// fill its lists and the tenth is the default flag. A new column belongs at the end.
QString bancos()
{
    return QStringLiteral("select b.codigo, b.Nome, B.banco, b.NumeroConvenio,  b.Agencia, b.ContaCorrente, b.Carteira, "
                          "b.TarifaBoleto, b.emite_boleto_completo,  b.padrao from bancos b  order by b.nome, b.codigo ");
}

QString parentescos()
{
    return QStringLiteral("select Codigo, Descricao, LimiteporSocio from parente");
}

QString produtos()
{
    return QStringLiteral("Select Codigo, Descricao, PVenda, DisponivelVenda  From View_Produto_Valor order by Descricao");
}

QString fornecedores()
{
    return QStringLiteral("select CODIGO, FORNECEDOR from FORNECEDOR order by FORNECEDOR");
}

// The member number arrives as text; as a number column it enters as an integer literal
// (0 when the text is not a number) instead of as raw text spliced into the statement.
QString contatoAtendimento(const QString &cota, const QString &situacao, const QString &observacao, int destinatario,
                           int funcaoAdicional, int codigoTaxa, int valor1)
{
    // Date and time come from the database server's clock, so stations with differing clocks still
    // record consistent times. The values must keep the order of the column list.
    return QStringLiteral("INSERT INTO CONTATOS (COTA, DATAHORA, DATA, HORA,  SITUACAO, OBSERVACAO, CODUSUARIO, DESTINATARIO, "
                          "codstatus, funcao,  funcao_adicional, codigo_taxa, valor1)  VALUES (") +
           SqlTexto(cota, -1, false, false) + QStringLiteral(", current_timestamp, current_date, current_time, ") +
           SqlAspas(situacao) + QLatin1Char(',') + SqlAspas(observacao) + QStringLiteral(", ") + QString::number(CodUsuario) +
           QLatin1Char(',') + QString::number(destinatario) + QStringLiteral(",0,") + QStringLiteral("34") + QLatin1Char(',') +
           QString::number(funcaoAdicional) + QLatin1Char(',') + QString::number(codigoTaxa) + QLatin1Char(',') +
           DecimalPonto(2, valor1) + QLatin1Char(')');
}

QString contato(int cota, const QString &situacao, const QString &observacao, int codCobranca)
{
    // A charge code of -1 means none and is written as null in funcao_adicional; any other number
    // goes in as given.
    return QStringLiteral("INSERT INTO CONTATOS (COTA, DATAHORA, DATA, HORA,  SITUACAO, OBSERVACAO, CODUSUARIO, funcao, "
                          "funcao_adicional) VALUES (") +
           QString::number(cota) + QStringLiteral(", current_timestamp, ") + QStringLiteral(" current_date, current_time, ") +
           SqlAspas(situacao) + QStringLiteral(" , ") + SqlAspas(observacao) + QLatin1Char(',') + QString::number(CodUsuario) +
           QStringLiteral(", -100, ") + (codCobranca == -1 ? QStringLiteral("null") : QString::number(codCobranca)) +
           QLatin1Char(')');
}

QString apagaBoletosLocaisDuplicados()
{
    // Only numbers that start with LOCAL and also contain DEP are deleted. Other repeated numbers
    // are left for boletosDuplicados to find.
    return QStringLiteral("delete from cobranca where boleto in(   select boleto   from cobranca group by boleto having count(*) > 1 ) "
                          "and boleto like 'LOCAL%' and boleto containing 'DEP' ");
}

QString boletosDuplicados()
{
    // One row per repeated number, so an empty result means there are no duplicates;
    // Valida_boleto_Cobranca tests just that.
    return QStringLiteral("SELECT count(*), r.BOLETO FROM COBRANCA r  group by r.BOLETO having count(*) > 1 ");
}

} // namespace sql

// Writes `valor` at `i`, over an earlier load's entry or past the end.
void poe(QStringList &lista, int i, const QString &valor)
{
    // Rows must arrive in order: append puts the value at index `i` only when `i` equals the
    // list's size, and a skipped index would shift the later entries against the parallel lists.
    if (i < lista.size())
        lista[i] = valor;
    else
        lista.append(valor);
}

// Runs `consulta` on the shared query quni and hands each row to `linha` with its index.
template <typename Linha> void percorre(const QString &consulta, Linha linha)
{
    // The reservation lasts until the function returns, so it spans every call of `linha`. The
    // callback works on quni's current row and must not move, close or reuse the query, or the
    // loop would lose its place.
    ReservaConsulta reserva(DM->quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    quni.setCommandtext(consulta);
    quni.Open();
    for (int i = 0; !quni.Eof(); ++i, quni.Next())
        linha(quni, i);
    quni.Close();
}

// The name with its last extension replaced (or `extensao` added when it has none).
QString trocaExtensao(const QString &nome, const QString &extensao)
{
    // A dot counts as an extension only after the last slash: "formulario/carta.csv" becomes
    // "formulario/carta.doc", while "a.b/carta" becomes "a.b/carta.doc". With neither slash nor
    // dot both positions are -1 and the whole name is kept.
    const qsizetype barra = nome.lastIndexOf(QLatin1Char('/'));
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return (ponto > barra ? nome.left(ponto) : nome) + extensao;
}

} // namespace

void TabelaFornecedores::Acrescenta(int codigo, const QString &fornecedor)
{
    // The name passes through Windows-1252 and back before the cut, so its length is counted on
    // the text which that encoding can hold.
    Linhas.push_back(LinhaFornecedor{codigo, cp1252::decodifica(csv::EmCp1252(fornecedor)).left(TamanhoFornecedor)});
}

void Carrega_Categorias()
{
    // Both kinds come mixed in one result, so each needs its own counter in place of the row
    // index. Rows flagged T, F, T fill non-member 0, member 0 and non-member 1.
    int socio = 0;
    int naoSocio = 0;
    percorre(sql::categorias(), [&](TFDQueryLegado &q, int) {
        const bool ehNaoSocio = q.Fields(3).AsString() == QLatin1String("T");
        ListasCategorias &listas = ehNaoSocio ? CategoriasNaoSocio : CategoriasSocio;
        int &i = ehNaoSocio ? naoSocio : socio;
        poe(listas.Codigo, i, q.Fields(0).AsTexto());
        poe(listas.Descricao, i, q.Fields(1).AsTexto());
        poe(listas.LiberadoCobranca, i, q.Fields(2).AsTexto());
        ++i;
    });
}

void Carrega_Bancos()
{
    // Reset first, so that a reload which finds no banks does not keep an earlier default.
    BancoPadrao = -1;
    // The order here must match the first nine columns of sql::bancos(), since the loop below
    // pairs them by position.
    QStringList *const listas[] = {&Bancos.Codigo,        &Bancos.Nome,     &Bancos.Banco,
                                   &Bancos.NumeroConvenio, &Bancos.Agencia,  &Bancos.ContaCorrente,
                                   &Bancos.Carteira,       &Bancos.TarifaBoleto, &Bancos.EmiteBoletoCompleto};
    percorre(sql::bancos(), [&](TFDQueryLegado &q, int i) {
        // The first row is the fallback and each row flagged T replaces it. With codes 5, 8 (T)
        // and 9 the default goes from 5 to 8 and stays there; with several flagged, the last in
        // name order wins.
        if (i == 0 || q.Fields(9).AsString().trimmed() == QLatin1String("T"))
            BancoPadrao = q.Fields(0).AsInteger();
        for (int c = 0; c < 9; ++c)
            poe(*listas[c], i, q.Fields(c).AsTexto());
    });
}

void Carrega_Parentescos()
{
    percorre(sql::parentescos(), [](TFDQueryLegado &q, int i) {
        poe(Parentescos.Codigo, i, q.Fields(0).AsTexto());
        poe(Parentescos.Descricao, i, q.Fields(1).AsTexto());
        poe(Parentescos.LimitePorSocio, i, q.Fields(2).AsTexto());
    });
}

void Carrega_Produtos()
{
    percorre(sql::produtos(), [](TFDQueryLegado &q, int i) {
        poe(Produtos.Codigo, i, q.Fields(0).AsTexto());
        poe(Produtos.Descricao, i, q.Fields(1).AsTexto());
        poe(Produtos.PVenda, i, q.Fields(2).AsTexto());
        poe(Produtos.DisponivelVenda, i, q.Fields(3).AsTexto());
    });
}

void Carrega_Fornecedores()
{
    qFornecedores.Cria();
    // This load has a statement of its own on the club connection, so it needs no reservation of
    // quni.
    TFDQueryLegado consulta(&DM->SQLConnection1.Conexao());
    consulta.setCommandtext(sql::fornecedores());
    consulta.Open();
    for (; !consulta.Eof(); consulta.Next())
        qFornecedores.Acrescenta(consulta.Fields(0).AsInteger(), consulta.Fields(1).AsString());
}

// Adds a contact entry inside the caller's transaction: it neither starts one nor commits, so the
// entry lasts only if the caller commits.
bool Executa_sql_contatos(TbtnAtendimento tipo_contato, const QString &cota, const QString &associado,
                          int usuario_destino_tarefa, int codigo_taxa, int Valor1)
{
    // Both texts stay empty for every contact type except the medical check below.
    QString situacao;
    QString observacao;
    if (tipo_contato == func_Validade_do_exame_medico_APTO) {
        // Club 342 calls its medical check a dermatological inspection.
        if (CodigoDoClube() == 342) {
            situacao = QStringLiteral("Inspeção pendente");
            observacao = QStringLiteral("Inspeção Dermatológica Pendente de ") + associado;
        } else {
            situacao = QStringLiteral("Exame médico pendente");
            observacao = QStringLiteral("Exame médico pendente de ") + associado;
        }
    }
    DM->SQL.setCommandtext(sql::contatoAtendimento(cota, situacao, observacao, usuario_destino_tarefa,
                                                   static_cast<int>(tipo_contato), codigo_taxa, Valor1));
    DM->ExecutaSqlCommit(true, false, QString(), 0);
    return false;
}

// Inicia_Transacao governs both ends: true starts a transaction and commits it here, while false
// adds the entry to the caller's transaction, to be kept or undone with the rest of it.
void Gera_Contato(bool Inicia_Transacao, int Cota, const QString &Situacao, const QString &Observacao, int CodCobranca)
{
    if (Inicia_Transacao)
        DM->IniciaTransacao(9);
    DM->SQL.setCommandtext(sql::contato(Cota, Situacao, Observacao, CodCobranca));
    DM->ExecutaSqlCommit(true, Inicia_Transacao, QString(), 0);
}

// Deletes the local duplicates and commits before counting, so the warning concerns only what the
// cleanup left. QRY loses its earlier statement and result and is left open on the repeated
// numbers.
void Valida_boleto_Cobranca(TFDQueryLegado &QRY)
{
    DM->IniciaTransacao(0);
    DM->SQL.setCommandtext(sql::apagaBoletosLocaisDuplicados());
    DM->ExecutaSqlCommit(true, true, QString(), 0);
    QRY.Close();
    QRY.setCommandtext(sql::boletosDuplicados());
    QRY.Open();
    if (!QRY.IsEmpty())
        operador::MensagemSistema(0, QStringLiteral("\nAtenção.\n\nFoi identificado um problema no banco de dados.\nAlguns boletos estão "
                                          "com numeração duplicada.\nÉ necessária a manutenção URGENTE na base de dados."));
}

// Needs q2 already open. For "carta.csv" it writes formulario/carta.csv under the current folder
// and then opens formulario/carta.doc.
void ExportaSQL2CSV(const QString &NomeArquivo)
{
    const QString pasta = QStringLiteral("formulario");
    // mkpath also succeeds when the folder already exists, so the exception means it could not be
    // made.
    if (!QDir().mkpath(pasta))
        throw ErroArquivo(QStringLiteral("Could not create the folder \"%1\"").arg(QDir::current().filePath(pasta)));
    const QString caminho = pasta + QLatin1Char('/') + NomeArquivo;

    TFDQueryLegado &q2 = DM->q2;
    QStringList campos;
    for (int c = 0; c < q2.FieldCount(); ++c)
        campos << q2.Fields(c).FieldName();
    // Values are quoted and their quotes doubled, so a value with a quote, a comma or a line
    // break reads back as itself.
    QString texto = csv::Linha(campos);
    // Export starts at q2's current record, not at the first, and leaves the query at its end; a
    // caller that has moved through the rows must go back before calling.
    for (; !q2.Eof(); q2.Next()) {
        campos.clear();
        for (int c = 0; c < q2.FieldCount(); ++c)
            campos << q2.Fields(c).AsTexto();
        texto += csv::Linha(campos);
    }

    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed export
    // leaves an earlier CSV of the same name intact.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(csv::EmCp1252(texto)) < 0 || !arquivo.commit())
        throw ErroArquivo(QStringLiteral("Could not write \"%1\": %2").arg(QDir::current().filePath(caminho), arquivo.errorString()));

    // The document beside the data is the form letter that merges it. The handler decides
    // how its window shows; there is no hidden-window request to make here.
    AbreDocumento(trocaExtensao(caminho, QStringLiteral(".doc")));
}
