// Reference loaders, contact entries, the duplicated-voucher check and the CSV export, on real databases.

#include "common/Cp1252.h"
#include "data/DadosReferencia.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>

using testing_support::Backend;
using testing_support::ModuloDados;

// Records the documents the export asks the desktop to open, instead of opening them.
class CapturaDocumento : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name through the meta-object, so "abre" must match a Q_INVOKABLE
    // method or slot taking a QUrl. The registration covers the whole process, so the object has
    // to exist before the export runs.
    CapturaDocumento() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abre"); }
    // Gives file URLs back to the desktop once the test's object goes out of scope.
    ~CapturaDocumento() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Stored as a local path so that the tests can compare it with absoluteFilePath().
    Q_INVOKABLE void abre(const QUrl &url) { arquivos << url.toLocalFile(); }
    QStringList arquivos;
};

namespace {

// A strict RFC 4180 reader: fields separated by ",", records by CRLF, a quoted field may hold
// commas, line breaks and doubled quotes. Anything else after a closing quote is malformed.
struct Csv {
    // The header line is a record like the others, at index 0.
    std::vector<QStringList> registros;
    // Set once and never cleared. Reading goes on after it, so a failing test can still show the
    // records.
    bool malformado = false;
};
// Walks the text once with one character of lookahead; the order of the branches is what makes it
// work. The text "a""b",c followed by CRLF gives one record with the fields a"b and c. An empty
// text gives no records.
Csv leCsv(const QString &texto)
{
    Csv csv;
    QStringList registro;
    QString campo;
    bool citado = false;   // inside quotes
    bool fechado = false;  // a quoted field just closed
    // Ends a field for a comma, a CRLF or the end of the text alike. Clearing fechado here lets
    // the next field open its own quotes.
    const auto fimDeCampo = [&] {
        registro << campo;
        campo.clear();
        fechado = false;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A null character stands in after the last one, so the tests for a doubled quote and for
        // CRLF fail there instead of reading past the end.
        const QChar seguinte = i + 1 < texto.size() ? texto[i + 1] : QChar();
        if (citado) {
            // Must come before the test for a closing quote, or the first half of a doubled quote
            // would end the field. In """" the first quote opens, the second and third give one ",
            // and the fourth closes.
            if (c == QLatin1Char('"') && seguinte == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                citado = false;
                fechado = true;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char(',')) {
            fimDeCampo();
        } else if (c == QLatin1Char('\r') && seguinte == QLatin1Char('\n')) {
            fimDeCampo();
            csv.registros.push_back(registro);
            registro.clear();
            ++i;
        } else if (fechado) {
            csv.malformado = true;
            campo += c;
        } else if (c == QLatin1Char('"') && campo.isEmpty()) {
            citado = true;
        } else {
            // A quote in the middle of an unquoted field, as in ab"c, is kept in the text but
            // marks the file as malformed.
            if (c == QLatin1Char('"'))
                csv.malformado = true;
            campo += c;
        }
    }
    // The text ended before the closing quote.
    if (citado)
        csv.malformado = true;
    // Takes in a last record that has no CRLF. After a final CRLF all three are empty or false, so
    // no blank record is added; fechado is needed for a text that is just "", where the field and
    // the record are both empty.
    if (!campo.isEmpty() || !registro.isEmpty() || fechado) {
        fimDeCampo();
        csv.registros.push_back(registro);
    }
    return csv;
}

class DadosReferenciaTest : public ::testing::TestWithParam<Backend> {
protected:
    // Puts the global lists back to empty, starts a data module on the chosen backend and moves
    // into its folder. FAIL, GTEST_SKIP and ASSERT return from here at once, and TearDown still
    // runs afterwards.
    void SetUp() override
    {
        // Without a server the server runs are skipped, unless the environment requires one; then
        // the missing password is a failure, so that a build meant to cover the server cannot pass
        // by skipping it.
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        // These are globals that outlive a test, so what one test loaded would otherwise still be
        // there in the next.
        CategoriasSocio = {};
        CategoriasNaoSocio = {};
        Bancos = {};
        Parentescos = {};
        Produtos = {};
        BancoPadrao = -1;
        qFornecedores.Cria();
        m = std::make_unique<ModuloDados>(GetParam());
        m->configuraPadrao();
        dm = &m->inicia();
        // The dialog texts are printed on failure because they may tell why the start did not
        // complete.
        ASSERT_TRUE(dm->Configuracoes_realizadas) << m->dialogos.textos().join('|').toStdString();
        // Saved just before the change of folder. While it is empty, TearDown knows that the
        // folder was never changed.
        pastaAntes = QDir::currentPath();
        // The export writes to "formulario" relative to the current folder, so this keeps its
        // files within the test's own folder.
        QDir::setCurrent(m->programa.pasta.path());
        // Drops whatever the start asked, so the tests count only the dialogs of the code they
        // call.
        m->dialogos.pedidos.clear();
    }
    void TearDown() override
    {
        // Runs before m is destroyed, so the process is no longer inside the module's folder by
        // then.
        if (!pastaAntes.isEmpty())
            QDir::setCurrent(pastaAntes);
    }

    // Runs a statement on a connection of its own, committed at once.
    void executa(const QString &sql)
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(sql);
        // A failure here ends this helper and marks the test as failed, but the test body itself
        // goes on.
        ASSERT_NO_THROW(q.ExecSQL()) << sql.toStdString();
    }
    void executa(const QStringList &sqls)
    {
        for (const QString &s : sqls)
            executa(s);
    }
    // Reads the first column of the first row without checking that there is one, so it suits
    // queries such as count(*) that return a row even when nothing matches.
    int conta(const QString &sql) { return m->consultaClube(sql).rows[0][0].toInt(); }
    // The update goes through another connection, so QryPadrao is closed and opened again to read
    // the new code. Call it before starting a transaction on dm.
    void defineClube(int codigo)
    {
        executa(QStringLiteral("update padrao set CODIGODOCLUBE = %1").arg(codigo));
        dm->QryPadrao.Close();
        dm->QryPadrao.Open();
    }

    std::unique_ptr<ModuloDados> m;
    // Refers to the module that m started; valid only while m lives.
    TDM *dm = nullptr;
    QString pastaAntes;
};

TEST_P(DadosReferenciaTest, CategoriesSplitByTheNonMemberFlagInNameOrderAndReloadInPlace)
{
    // Inserted out of order on purpose. The last column is the non-member flag: null, as in code
    // 1, counts as a member, and the two named Contribuinte show that equal names go by code.
    executa({QStringLiteral("insert into cat001 values (3, 'Remido', 'T', 'F')"),
             QStringLiteral("insert into cat001 values (1, 'Contribuinte', 'F', null)"),
             QStringLiteral("insert into cat001 values (2, 'Convidado', 'F', 'T')"),
             QStringLiteral("insert into cat001 values (5, 'Contribuinte', 'T', 'F')"),
             QStringLiteral("insert into cat001 values (4, 'Atleta', 'T', 'F')")});
    Carrega_Categorias();
    EXPECT_EQ(CategoriasSocio.Codigo, QStringList({"4", "1", "5", "3"}));
    EXPECT_EQ(CategoriasSocio.Descricao, QStringList({"Atleta", "Contribuinte", "Contribuinte", "Remido"}));
    EXPECT_EQ(CategoriasSocio.LiberadoCobranca, QStringList({"T", "F", "T", "T"}));
    EXPECT_EQ(CategoriasNaoSocio.Codigo, QStringList({"2"}));
    EXPECT_EQ(CategoriasNaoSocio.Descricao, QStringList({"Convidado"}));
    EXPECT_EQ(CategoriasNaoSocio.LiberadoCobranca, QStringList({"F"}));

    // A second load writes over the first from index 0, in the new order; nothing doubles.
    executa(QStringLiteral("update cat001 set Descricao = 'Veterano' where Codigo = 4"));
    // The renamed code 4 moves from first to last, so every position in the member list must be
    // rewritten, not just one.
    Carrega_Categorias();
    EXPECT_EQ(CategoriasSocio.Codigo, QStringList({"1", "5", "3", "4"}));
    EXPECT_EQ(CategoriasSocio.Descricao, QStringList({"Contribuinte", "Contribuinte", "Remido", "Veterano"}));
    EXPECT_EQ(CategoriasNaoSocio.Codigo, QStringList({"2"}));
}

TEST_P(DadosReferenciaTest, DefaultBankIsTheLastMarkedInNameOrderElseTheFirstByName)
{
    struct Caso {
        const char *nome;
        QStringList bancos; // codigo, Nome, padrao
        int padrao;
    };
    // In the first case the name order is Bradesco, Caixa, Itau. Caixa (3) and Itau (1) are
    // marked, and the later one, Itau, wins although its code is lower.
    const Caso casos[] = {
        {"two marked: the later in name order", {"1, 'Itau', 'T'", "2, 'Bradesco', 'F'", "3, 'Caixa', 'T'"}, 1},
        {"none marked: the first by name", {"1, 'Itau', 'F'", "2, 'Caixa', null", "3, 'Bradesco', 'F'"}, 3},
        {"one marked after the first", {"1, 'Bradesco', 'F'", "2, 'Caixa', 'T'", "3, 'Itau', 'F'"}, 2},
        {"same name: ordered by code", {"9, 'Caixa', 'F'", "4, 'Caixa', 'F'"}, 4},
        {"no banks", {}, -1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        executa(QStringLiteral("delete from bancos"));
        for (const QString &b : caso.bancos)
            executa(QStringLiteral("insert into bancos (codigo, Nome, padrao) values (") + b + QLatin1Char(')'));
        // No case has a bank 77, so the case without banks passes only if the load itself puts -1
        // back.
        BancoPadrao = 77; // a load starts over
        Carrega_Bancos();
        EXPECT_EQ(BancoPadrao, caso.padrao);
    }

    // The nine lists take the query's first nine columns, in order.
    executa(QStringLiteral("delete from bancos"));
    executa(QStringLiteral("insert into bancos values (7, 'Caixa', '104', '123456', '0001', '98765-0', 'SR', 2.5, 'T', 'F')"));
    // Cleared so that the size checked below counts this load alone and not rows left by the cases
    // above.
    Bancos = {};
    Carrega_Bancos();
    // value(0) gives an empty text for an empty list, so a list that was not filled shows up as a
    // difference instead of a read out of range.
    const QStringList linha{Bancos.Codigo.value(0),        Bancos.Nome.value(0),     Bancos.Banco.value(0),
                            Bancos.NumeroConvenio.value(0), Bancos.Agencia.value(0),  Bancos.ContaCorrente.value(0),
                            Bancos.Carteira.value(0),       Bancos.TarifaBoleto.value(0), Bancos.EmiteBoletoCompleto.value(0)};
    // The fee 2.5 is stored as text with a decimal comma and two places.
    EXPECT_EQ(linha, QStringList({"7", "Caixa", "104", "123456", "0001", "98765-0", "SR", "2,50", "T"}));
    EXPECT_EQ(Bancos.Codigo.size(), 1);
    EXPECT_EQ(BancoPadrao, 7);
}

TEST_P(DadosReferenciaTest, KinshipsProductsAndSuppliers)
{
    executa({QStringLiteral("insert into parente values (2, 'Filho', 4)"),
             QStringLiteral("insert into parente values (1, 'Cônjuge', 1)"),
             QStringLiteral("insert into parente values (3, 'Convidado', null)"),
             QStringLiteral("insert into produtos values (1, 'Suco', 3.5, 'T')"),
             QStringLiteral("insert into produtos values (2, 'Agua', 2, 'F')"),
             QStringLiteral("insert into produtos values (3, 'Bolo', null, 'T')"),
             QStringLiteral("insert into FORNECEDOR values (2, 'Zeta Ltda')"),
             QStringLiteral("insert into FORNECEDOR values (1, 'Açougue Boi Gordo')"),
             QStringLiteral("insert into FORNECEDOR values (3, 'Distribuidora de Bebidas e Alimentos do Vale Ltda')")});

    Carrega_Parentescos();
    // The sizes are asserted first because the loop below indexes all three lists.
    ASSERT_EQ(Parentescos.Codigo.size(), 3);
    ASSERT_EQ(Parentescos.Descricao.size(), 3);
    ASSERT_EQ(Parentescos.LimitePorSocio.size(), 3);
    // No order is asked for: the lists must only stay parallel.
    QStringList linhas;
    for (int i = 0; i < 3; ++i)
        linhas << Parentescos.Codigo[i] + QLatin1Char('|') + Parentescos.Descricao[i] + QLatin1Char('|') + Parentescos.LimitePorSocio[i];
    // Sorting the joined rows makes the comparison independent of the order the database returned.
    linhas.sort();
    EXPECT_EQ(linhas, QStringList({"1|Cônjuge|1", "2|Filho|4", "3|Convidado|"}));

    Carrega_Produtos();
    EXPECT_EQ(Produtos.Codigo, QStringList({"2", "3", "1"}));
    EXPECT_EQ(Produtos.Descricao, QStringList({"Agua", "Bolo", "Suco"}));
    // In name order: a null price becomes an empty text, not "0,00".
    EXPECT_EQ(Produtos.PVenda, QStringList({"2,00", "", "3,50"}));
    EXPECT_EQ(Produtos.DisponivelVenda, QStringList({"F", "T", "T"}));

    for (int vez = 0; vez < 2; ++vez) { // the table is created empty on each load
        Carrega_Fornecedores();
        ASSERT_EQ(qFornecedores.Linhas.size(), 3u);
        EXPECT_EQ(qFornecedores.Linhas[0].CODIGO, 1);
        EXPECT_EQ(qFornecedores.Linhas[0].FORNECEDOR, QStringLiteral("Açougue Boi Gordo"));
        EXPECT_EQ(qFornecedores.Linhas[1].CODIGO, 3);
        // Names are cut at 40 characters. The 40th here is the space after "do", and it is kept.
        EXPECT_EQ(qFornecedores.Linhas[1].FORNECEDOR, QStringLiteral("Distribuidora de Bebidas e Alimentos do "));
        EXPECT_EQ(qFornecedores.Linhas[2].FORNECEDOR, QStringLiteral("Zeta Ltda"));
    }
    // Characters outside the 8-bit code page do not survive the table (the database's own
    // character set keeps them out of the query, so they are put in directly).
    qFornecedores.Acrescenta(9, QStringLiteral("Łódź € Ltda"));
    // The ó and the € have a place in that code page and stay; Ł and ź each become a question
    // mark.
    EXPECT_EQ(qFornecedores.Linhas.back().FORNECEDOR, QStringLiteral("?ód? € Ltda"));
}

TEST_P(DadosReferenciaTest, ServiceContactsJoinTheCallersTransactionWithTheClubsTexts)
{
    struct Caso {
        const char *nome;
        int clube;
        TbtnAtendimento tipo;
        QString situacao, observacao;
    };
    // The club and the button together choose the texts. The third case still expects a row, with
    // both texts empty. The apostrophe in the name would break a statement that did not quote or
    // bind it properly.
    const Caso casos[] = {
        {"club 342, medical check", 342, func_Validade_do_exame_medico_APTO, QStringLiteral("Inspeção pendente"),
         QStringLiteral("Inspeção Dermatológica Pendente de D'Ávila Souza")},
        {"other club, medical check", 15, func_Validade_do_exame_medico_APTO, QStringLiteral("Exame médico pendente"),
         QStringLiteral("Exame médico pendente de D'Ávila Souza")},
        {"club 342, another button", 342, func_Nenhuma, QString(), QString()},
    };
    int cota = 1000;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++cota;
        // Done before the transaction starts, since it commits on its own connection and reopens
        // QryPadrao.
        defineClube(caso.clube);
        dm->IniciaTransacao(9);
        Executa_sql_contatos(caso.tipo, QString::number(cota), QStringLiteral("D'Ávila Souza"), 56, 78, 15);
        // Read from outside the open transaction, so it sees just the rows committed by earlier
        // cases: 0 for quota 1001, 1 for 1002, 2 for 1003.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from CONTATOS")), cota - 1001) << "committed by itself";
        // With false and true the call runs no new statement and commits what is pending; the
        // contact becomes visible only now.
        ASSERT_TRUE(dm->ExecutaSqlCommit(false, true, QString(), 0));
        const fb::ResultSet r = m->consultaClube(QStringLiteral(
            "select SITUACAO, cast(OBSERVACAO as varchar(300)), CODUSUARIO, DESTINATARIO, CODSTATUS, FUNCAO, FUNCAO_ADICIONAL, "
            "CODIGO_TAXA, VALOR1, DATA, HORA, DATAHORA from CONTATOS where COTA = %1").arg(cota));
        ASSERT_EQ(r.rows.size(), 1u);
        const auto &l = r.rows[0];
        EXPECT_EQ(l[0].toString(), caso.situacao);
        EXPECT_EQ(l[1].toString(), caso.observacao);
        EXPECT_EQ(l[2].toInt(), 0);
        // The arguments 56, 78 and 15 come back as the recipient, the fee code and the value.
        EXPECT_EQ(l[3].toString(), QStringLiteral("56"));
        EXPECT_EQ(l[4].toInt(), 0);
        EXPECT_EQ(l[5].toInt(), 34);
        EXPECT_EQ(l[6].toInt(), static_cast<int>(caso.tipo));
        EXPECT_EQ(l[7].toInt(), 78);
        EXPECT_EQ(l[8].toString(), QStringLiteral("15.00"));
        // Date, time and timestamp depend on the moment of the run, so they are checked only for
        // being filled.
        EXPECT_FALSE(l[9].isNull() || l[10].isNull() || l[11].isNull());
    }
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty()) << m->dialogos.textos().join('|').toStdString();
}

TEST_P(DadosReferenciaTest, ContactsWithOrWithoutTheirOwnTransaction)
{
    struct Caso {
        const char *nome;
        bool propria;
        int codCobranca;
        bool nulo;
    };
    // A code of -1 is stored as null. The last case uses 0 to show that zero is kept as a code of
    // its own and not taken for "none".
    const Caso casos[] = {
        {"own transaction, no billing code", true, -1, true},
        {"own transaction, billing code", true, 77, false},
        {"caller's transaction, no billing code", false, -1, true},
        {"caller's transaction, billing code", false, 0, false},
    };
    int cota = 2000;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++cota;
        if (!caso.propria) {
            // The caller's group already holds a statement: joining must not restart it.
            dm->IniciaTransacao(9);
            dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (%1, 'Quadra')").arg(cota));
            // Runs the insert and leaves it uncommitted, the opposite of the flags used further
            // down to commit.
            ASSERT_TRUE(dm->ExecutaSqlCommit(true, false, QString(), 0));
        }
        Gera_Contato(caso.propria, cota, QStringLiteral("Atendimento d'O'Neil"), QStringLiteral("Pediu 2ª via"), caso.codCobranca);
        const QString onde = QStringLiteral(" from CONTATOS where COTA = %1").arg(cota);
        // With its own transaction the contact is already committed here; within the caller's it
        // must stay invisible until the commit below.
        EXPECT_EQ(conta(QStringLiteral("select count(*)") + onde), caso.propria ? 1 : 0);
        if (!caso.propria) {
            ASSERT_TRUE(dm->ExecutaSqlCommit(false, true, QString(), 0));
            // The event was pending before the contact was made. Had Gera_Contato restarted the
            // transaction, this row would be gone.
            EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS where CODIGO = %1").arg(cota)), 1);
        }
        const fb::ResultSet r = m->consultaClube(
            QStringLiteral("select SITUACAO, cast(OBSERVACAO as varchar(300)), CODUSUARIO, FUNCAO, FUNCAO_ADICIONAL, DATAHORA") + onde);
        ASSERT_EQ(r.rows.size(), 1u);
        const auto &l = r.rows[0];
        EXPECT_EQ(l[0].toString(), QStringLiteral("Atendimento d'O'Neil"));
        EXPECT_EQ(l[1].toString(), QStringLiteral("Pediu 2ª via"));
        EXPECT_EQ(l[2].toInt(), 0);
        EXPECT_EQ(l[3].toInt(), -100);
        EXPECT_EQ(l[4].isNull(), caso.nulo);
        if (!caso.nulo) {
            EXPECT_EQ(l[4].toInt(), caso.codCobranca);
        }
        EXPECT_FALSE(l[5].isNull());
    }
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty()) << m->dialogos.textos().join('|').toStdString();
}

TEST_P(DadosReferenciaTest, DuplicatedLocalDepositVouchersAreDeletedAndOtherDuplicatesWarned)
{
    const QString aviso = QStringLiteral("\nAtenção.\n\nFoi identificado um problema no banco de dados.\nAlguns boletos estão com "
                                         "numeração duplicada.\nÉ necessária a manutenção URGENTE na base de dados.");
    struct Caso {
        const char *nome;
        QStringList boletos;
        QStringList restam;
        int gruposDuplicados;
    };
    // All copies of a duplicated local deposit voucher go, not all but one, while a single one
    // such as LOCAL-DEP-2 stays. "dep" matches in either case, but "local" in lower case does not,
    // so local-DEP-5 is kept and reported.
    const Caso casos[] = {
        {"only local deposit duplicates",
         {"LOCAL-DEP-1", "LOCAL-DEP-1", "LOCAL-dep-9", "LOCAL-dep-9", "LOCAL-DEP-2", "BOLETO-7"},
         {"BOLETO-7", "LOCAL-DEP-2"},
         0},
        {"other duplicates remain",
         {"LOCAL-DEP-1", "LOCAL-DEP-1", "LOCAL-CX-3", "LOCAL-CX-3", "BANCO-DEP-4", "BANCO-DEP-4", "local-DEP-5", "local-DEP-5"},
         {"BANCO-DEP-4", "BANCO-DEP-4", "LOCAL-CX-3", "LOCAL-CX-3", "local-DEP-5", "local-DEP-5"},
         3},
        {"no duplicates", {"LOCAL-DEP-1", "BOLETO-2"}, {"BOLETO-2", "LOCAL-DEP-1"}, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        executa(QStringLiteral("delete from cobranca"));
        for (const QString &b : caso.boletos)
            executa(QStringLiteral("insert into cobranca (boleto) values ('%1')").arg(b));
        m->dialogos.pedidos.clear();

        // Uses the module's own connection. The query is handed over closed and comes back holding
        // the duplicates that remain, one row per number, which RecordCount() checks below.
        TFDQueryLegado qry(&dm->SQLConnection1.Conexao());
        Valida_boleto_Cobranca(qry);

        QStringList restam;
        for (const auto &linha : m->consultaClube(QStringLiteral("select boleto from cobranca")).rows)
            restam << linha[0].toString();
        // The query asks for no order, so both lists are sorted before they are compared.
        std::sort(restam.begin(), restam.end());
        QStringList esperados = caso.restam;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(restam, esperados);
        EXPECT_EQ(qry.RecordCount(), caso.gruposDuplicados);
        if (caso.gruposDuplicados > 0) {
            ASSERT_EQ(m->dialogos.pedidos.size(), 1);
            EXPECT_EQ(m->dialogos.pedidos[0].tipo, dialogos::Tipo::Erro);
            // Only the end of the message is compared; what comes before the carriage return is
            // left open.
            EXPECT_TRUE(m->dialogos.pedidos[0].texto.endsWith(QLatin1Char('\r') + aviso)) << m->dialogos.pedidos[0].texto.toStdString();
        } else {
            EXPECT_TRUE(m->dialogos.pedidos.isEmpty()) << m->dialogos.textos().join('|').toStdString();
        }
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA")), 0); // level 0: no audit rows
}

TEST_P(DadosReferenciaTest, ExportWritesQuotedFieldsThatReadBackAndOpensTheDocument)
{
    // One awkward value per row: quotes with an accent, a comma, a line break, a lone quote and a
    // null.
    executa({QStringLiteral("insert into FORNECEDOR values (1, 'Bar \"do Zé\"')"),
             QStringLiteral("insert into FORNECEDOR values (2, 'Vírgula, Ltda')"),
             QStringLiteral("insert into FORNECEDOR values (3, 'Linha' || ascii_char(13) || ascii_char(10) || 'quebrada')"),
             QStringLiteral("insert into FORNECEDOR values (4, '\"')"),
             QStringLiteral("insert into FORNECEDOR values (5, null)")});
    // The folder must not exist yet, so finding the file later proves that the export created it.
    ASSERT_FALSE(QDir(QStringLiteral("formulario")).exists());
    CapturaDocumento documentos;

    // Each column tests one format. For code 1, the day after 14/03 gives 15/03/2026, 1233.5 + 1
    // gives 1234,50 and 07:05:09 plus one hour gives 08:05:09.
    dm->q2.setCommandtext(QStringLiteral("select CODIGO, FORNECEDOR as NOME, CODIGO * 1.5 as METADE, dateadd(CODIGO day to date '2026-03-14') as DIA, "
                                             "cast(1233.5 + CODIGO as numeric(15,2)) as VALOR, dateadd(CODIGO hour to timestamp '2026-03-15 07:05:09') as MOMENTO "
                                             "from FORNECEDOR order by CODIGO"));
    // The export takes its rows from dm->q2, so the query must be open before the call.
    dm->q2.Open();
    ExportaSQL2CSV(QStringLiteral("fornecedores.csv"));

    QFile arquivo(QStringLiteral("formulario/fornecedores.csv"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = cp1252::decodifica(arquivo.readAll());
    // Checked on the raw text because leCsv also accepts fields without quotes and would not
    // notice if they were missing.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("\"CODIGO\",\"NOME\",\"METADE\",\"DIA\",\"VALOR\",\"MOMENTO\"\r\n"
                                                  "\"1\",\"Bar \"\"do Zé\"\"\",\"1,5\",\"15/03/2026\",\"1234,50\",\"15/03/2026 08:05:09\"\r\n")))
        << texto.toStdString();
    const Csv csv = leCsv(texto);
    EXPECT_FALSE(csv.malformado) << texto.toStdString();
    const std::vector<QStringList> esperado{
        {"CODIGO", "NOME", "METADE", "DIA", "VALOR", "MOMENTO"},
        {"1", "Bar \"do Zé\"", "1,5", "15/03/2026", "1234,50", "15/03/2026 08:05:09"},
        {"2", "Vírgula, Ltda", "3,0", "16/03/2026", "1235,50", "15/03/2026 09:05:09"},
        {"3", "Linha\r\nquebrada", "4,5", "17/03/2026", "1236,50", "15/03/2026 10:05:09"},
        {"4", "\"", "6,0", "18/03/2026", "1237,50", "15/03/2026 11:05:09"},
        {"5", "", "7,5", "19/03/2026", "1238,50", "15/03/2026 12:05:09"},
    };
    EXPECT_EQ(csv.registros, esperado);
    // The document opened is not the CSV but the .doc of the same base name in that folder, with
    // its full path.
    EXPECT_EQ(documentos.arquivos, QStringList{QDir::current().absoluteFilePath(QStringLiteral("formulario/fornecedores.doc"))});
}

TEST_P(DadosReferenciaTest, EmptyExportReplacesTheFileWithTheHeaderAndFileErrorsReachTheCaller)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("formulario")));
    {
        // The inner block closes the old file, and so writes it to disk, before the export
        // replaces it.
        QFile antigo(QStringLiteral("formulario/lista.2026.csv"));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("\"CODIGO\",\"FORNECEDOR\"\r\n\"1\",\"de uma exportação anterior\"\r\n");
    }
    CapturaDocumento documentos;
    dm->q2.setCommandtext(QStringLiteral("select CODIGO, FORNECEDOR from FORNECEDOR"));
    dm->q2.Open();
    ExportaSQL2CSV(QStringLiteral("lista.2026.csv"));
    QFile arquivo(QStringLiteral("formulario/lista.2026.csv"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("\"CODIGO\",\"FORNECEDOR\"\r\n"));
    // Only the last suffix is replaced: lista.2026.csv leads to lista.2026.doc, not lista.doc.
    EXPECT_EQ(documentos.arquivos, QStringList{QDir::current().absoluteFilePath(QStringLiteral("formulario/lista.2026.doc"))});

    // A file in the folder's place: nothing is written and no document is opened.
    ASSERT_TRUE(QDir(QStringLiteral("formulario")).removeRecursively());
    // Opening for writing creates an empty file with the folder's name, so the folder cannot be
    // made.
    QFile obstaculo(QStringLiteral("formulario"));
    ASSERT_TRUE(obstaculo.open(QIODevice::WriteOnly));
    obstaculo.close();
    dm->q2.Open();
    EXPECT_THROW(ExportaSQL2CSV(QStringLiteral("lista.csv")), ErroArquivo);
    // The one entry is from the first export; the failed one added none.
    EXPECT_EQ(documentos.arquivos.size(), 1);
}

// Each test runs once per backend, with the backend in its name. SetUp decides whether the server
// runs go ahead.
INSTANTIATE_TEST_SUITE_P(Backends, DadosReferenciaTest,
                         ::testing::Values(Backend::Embedded, Backend::Server), testing_support::backendParamName);

} // namespace

#include "DadosReferenciaTest.moc"
