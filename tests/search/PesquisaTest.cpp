// The member search form against a real club database: which rows each search brings back
// and in which order, paging, re-sorting, the choice handed to DM, the per-computer
// settings and the safety of the operator's texts.

#include "common/JpegCodec.h"
#include "common/LiteraisSql.h"
#include "components/BitBtnPlus.h"
#include "data/AjudantesDados.h"
#include "data/ConfiguracaoCPU.h"
#include "search/UFrmPesqAss.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>
#include <algorithm>

using testing_support::ModuloDados;

namespace {

// Each test runs this fixture on one database backend, the value GetParam() hands to ModuloDados.
// SetUp seeds a small club and starts the data module; abre() then puts a search form on the
// integrated page. The tests fill the form's boxes directly, run a search, and compare the rows
// held by qPesq, through coluna() and nomes(), with names and codes they spell out. Dialogs are
// recorded in m->dialogos rather than answered by a person, so a test clears pedidos before the
// step whose messages it counts.
class PesquisaTest : public testing_support::DatabaseTest {
protected:
    // The club is seeded before inicia() so that the data module starts on a database that already
    // holds these rows.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so without
        // this check the lines below would go on with no database to work on.
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>(GetParam());
        m->configuraPadrao();
        semeia();
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas) << m->dialogos.textos().join('|').toStdString();
        // Dialogs recorded while starting are dropped, so that tests can index pedidos[0] and
        // count only what they caused themselves.
        m->dialogos.pedidos.clear();
    }
    // The form goes first because it works with the data module that lives inside m.
    void TearDown() override
    {
        form.reset();
        m.reset();
    }

    // ASSERT_NO_THROW leaves only this helper, so the caller carries on after a failing statement.
    // During SetUp the recorded fatal failure still keeps the test body from running; inside a
    // test body, the lines after the call do run.
    void executa(const QString &sql)
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(sql);
        ASSERT_NO_THROW(q.ExecSQL()) << sql.toStdString();
    }

    // A small club: titulars, a student, a pre-registration, dependants of an active and
    // of an inactive member, e-mails, telephones, cards, fees and 60 members for paging.
    void semeia()
    {
        // The rows are built to catch specific mistakes. Member 102 is the inactive one, yet her
        // dependant MARIA FILHA is marked active, so a status filter must follow the member and
        // not the dependant. Members 101 and 102 share one card code and differ in situacao, '0'
        // against '1'. Member 105 has two fees marked 'P' and a later one marked 'A'. Changing a
        // name or code here shifts the expected lists of several tests.
        const QStringList sqls = {
            "update PERSONALIZACAO set MODULO_NAO_SOCIO = 'T', MODULO_MENSALIDADES = 'T', MODULO_DEPENDENTES = 'T',"
            " TXT_ASSOCIADOS = 'Associados', TXT_DEPENDENTES = 'Dependentes', TXT_ALUNOS = 'Alunos',"
            " TXT_MATRICULA_EMPRESA = 'Registro na Firma'",
            "insert into cat001 (Codigo, Descricao, liberadocobranca) values (1, 'Contribuinte', 'F')",
            "insert into cat001 (Codigo, Descricao, liberadocobranca) values (2, 'Remido', 'T')",
            "insert into cat001 (Codigo, Descricao, liberadocobranca) values (3, 'Aluno', 'F')",
            "insert into parente (Codigo, Descricao) values (1, 'Cônjuge')",
            "insert into parente (Codigo, Descricao) values (2, 'Filho(a)')",
            "insert into ass001 (numerodacota, nomedotitular, ativo, apelido, CIC, categoriadacota, Matricula_Empresa,"
            " dataremido, cotaalfa) values (100, 'MARIA SILVA', 'T', 'MARIAZINHA', '11122233344', 1, 'E100', '2026-03-01', '000100')",
            "insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota, CIC) values (101, 'JOSÉ D''ÁVILA', 'T', 1, '555')",
            "insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota) values (102, 'MARIA SOUZA', 'F', 1)",
            "insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota, tipocadastro) values (103, 'PEDRO ESTUDANTE', 'T', 3, 'A')",
            "insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota, tipocadastro) values (104, 'ANA PREVIA', 'T', 1, 'P')",
            "insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota) values (105, 'CARLOS MARIA', 'T', 2)",
            "insert into dep001 (cotadependente, codigodependente, nomedependente, ativo, grauparentesco, CIC) values (100, 1, 'JOAO SILVA', 'T', 1, '999')",
            "insert into dep001 (cotadependente, codigodependente, nomedependente, ativo, grauparentesco) values (100, 2, 'MARIANA SILVA', 'T', 2)",
            "insert into dep001 (cotadependente, codigodependente, nomedependente, ativo, grauparentesco) values (102, 1, 'MARIA FILHA', 'T', 2)",
            "insert into COMUNICACAO (COTA, TIPO, INFORMACAO) values (100, 'E', 'maria@exemplo.com')",
            "insert into COMUNICACAO (COTA, TIPO, INFORMACAO) values (100, 'T', '(11) 3333-4444')",
            "insert into COMUNICACAO (COTA, TIPO, INFORMACAO) values (101, 'E', 'jose@outro.com')",
            "insert into carteiras (codusuario, tipousuario, situacao, codigo_gerado) values (101, 1, '0', '0008106606')",
            "insert into carteiras (codusuario, tipousuario, situacao, codigo_gerado) values (102, 1, '1', '0008106606')",
            "insert into claro_titular (MATRICULA, TELEFONE) values (103, '11987654321')",
            "insert into TAXAS (Cota, data, situacao) values (105, '2026-05-10', 'P')",
            "insert into TAXAS (Cota, data, situacao) values (105, '2026-06-10', 'P')",
            "insert into TAXAS (Cota, data, situacao) values (105, '2026-07-10', 'A')",
            "insert into CONTATOS (COTA, FUNCAO, SITUACAO) values (104, 1003, 'Título 77 renovado')",
        };
        for (const QString &s : sqls)
            executa(s);
        // Codes run from 201 to 260 and names from FULANO 01 to FULANO 60. The two-digit padding
        // makes text order equal number order, so row 39 by name is FULANO 39. With 19 rows to a
        // page, 60 rows give three full pages and a fourth with 3.
        for (int i = 1; i <= 60; ++i)
            executa(QStringLiteral("insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota) values (%1, 'FULANO %2', 'T', 1)")
                        .arg(200 + i)
                        .arg(i, 2, 10, QLatin1Char('0')));
    }

    // Can be called several times in one test. The new form is constructed before the assignment
    // destroys the one held until then, and any reference returned by an earlier call is dead from
    // that point on.
    TFrmPesqAss &abre()
    {
        form = std::make_unique<TFrmPesqAss>();
        form->AbrePagina(form->tsNovaPesquisa); // as activation opens it
        return *form;
    }

    // The page on show: the given column of each row.
    QStringList coluna(const QString &campo) const
    {
        // A closed result gives an empty list, which is what lets a search without matches compare
        // equal to {}.
        QStringList r;
        if (!form->qPesq.Active())
            return r;
        // The index is used unchecked, so campo has to be a column of the result now open.
        const int c = form->qPesq.Result().columnIndex(campo);
        for (const auto &linha : form->qPesq.Result().rows)
            r << linha[static_cast<size_t>(c)].toString();
        return r;
    }
    QStringList nomes() const { return coluna(QStringLiteral("Nome")); }

    // Sets the whole state of the integrated page before it searches, so one call does not inherit
    // kinds, status or text from the one before. flags needs at least four characters, in the
    // order titular, dependants, students, pre-registrations: "1110" leaves out only the
    // pre-registrations. status is the index in the radio group: 0 active, 1 inactive, 2 both.
    void integrada(const QString &texto, ModoPesquisa modo = ModoPesquisa::ContemTexto, const QString &flags = "1110",
                   int status = 0)
    {
        form->chkTitular->setChecked(flags[0] == '1');
        form->chkDependentes->setChecked(flags[1] == '1');
        form->chkAlunos->setChecked(flags[2] == '1');
        form->chkPre->setChecked(flags[3] == '1');
        form->rgAtivoNovo->SetItemIndex(status);
        form->edtPesquisa_NOVA->setText(texto);
        form->PesquisaIntegrada(modo);
    }

    // Declared before form, so the implicit destruction, which runs in reverse order, also takes
    // the form down ahead of the modules.
    std::unique_ptr<ModuloDados> m;
    TDM *dm = nullptr;
    std::unique_ptr<TFrmPesqAss> form;
};

// One row of the integrated search table. esperados holds the names in the order the page must
// show them; an empty list also stands for the closed result and the "nothing found" message.
struct CasoIntegrada {
    const char *nome;
    const char *texto;
    ModoPesquisa modo;
    const char *flags;
    int status;
    QStringList esperados;
};

// All cases run on one form, so each search also has to cope with what the one before left on the
// page, including an earlier search that found nothing.
TEST_P(PesquisaTest, IntegratedSearchFindsTheRightRecordsInNameOrder)
{
    abre();
    // Some rows carry more than their label says. "zinha" in lower case must match MARIAZINHA, and
    // with dependants alone it returns the two dependants of 100, although the nickname belongs to
    // their titular. "A" with flags "0101" leaves out MARIA FILHA because her member 102 is
    // inactive. "77" is found in the CONTATOS text of member 104. The expected order puts MARIA
    // SILVA before MARIANA SILVA, the space sorting ahead of the N.
    const CasoIntegrada casos[] = {
        {"contains, titulars and dependants, active", "MARIA", ModoPesquisa::ContemTexto, "1100", 0,
         {"CARLOS MARIA", "MARIA SILVA", "MARIANA SILVA"}},
        {"starts with", "MARIA", ModoPesquisa::IniciadoCom, "1100", 0, {"MARIA SILVA", "MARIANA SILVA"}},
        {"inactive: the inactive member and the dependant of one", "MARIA", ModoPesquisa::ContemTexto, "1100", 1,
         {"MARIA FILHA", "MARIA SOUZA"}},
        {"all statuses", "MARIA", ModoPesquisa::ContemTexto, "1100", 2,
         {"CARLOS MARIA", "MARIA FILHA", "MARIA SILVA", "MARIA SOUZA", "MARIANA SILVA"}},
        {"students only, blank text", "", ModoPesquisa::ContemTexto, "0010", 0, {"PEDRO ESTUDANTE"}},
        {"pre-registrations and dependants", "A", ModoPesquisa::ContemTexto, "0101", 0,
         {"ANA PREVIA", "JOAO SILVA", "MARIANA SILVA"}},
        {"dependants alone", "SILVA", ModoPesquisa::ContemTexto, "0100", 0, {"JOAO SILVA", "MARIANA SILVA"}},
        {"apostrophe and accents", "D'ÁVILA", ModoPesquisa::ContemTexto, "1110", 0, {"JOSÉ D'ÁVILA"}},
        {"member number brings the titular and his dependants", "100", ModoPesquisa::ContemTexto, "1110", 0,
         {"JOAO SILVA", "MARIA SILVA", "MARIANA SILVA"}},
        {"numeric menu item is the same search", "100", ModoPesquisa::BuscaNumerica, "1110", 0,
         {"JOAO SILVA", "MARIA SILVA", "MARIANA SILVA"}},
        {"nickname", "zinha", ModoPesquisa::Apelido, "1000", 0, {"MARIA SILVA"}},
        {"nickname with dependants alone", "zinha", ModoPesquisa::Apelido, "0100", 0, {"JOAO SILVA", "MARIANA SILVA"}},
        {"titles", "77", ModoPesquisa::TodosTitulos, "1111", 0, {"ANA PREVIA"}},
        {"nothing found", "XYZ", ModoPesquisa::ContemTexto, "1110", 0, {}},
    };
    for (const CasoIntegrada &c : casos) {
        // The checks below do not stop the loop, so the trace is what tells which case a failure
        // belongs to.
        SCOPED_TRACE(c.nome);
        integrada(QString::fromUtf8(c.texto), c.modo, QString::fromLatin1(c.flags), c.status);
        EXPECT_EQ(nomes(), c.esperados) << form->qPesq.commandtext().toStdString();
        // A search either closes the result, shows the message and disables the next-page button,
        // or starts at page 1 with no message. The two states must not mix.
        if (c.esperados.isEmpty()) {
            EXPECT_FALSE(form->qPesq.Active());
            EXPECT_EQ(form->lblEscondidos->text(), QStringLiteral("Não existem registros nesta busca"));
            EXPECT_FALSE(form->btnProx->isEnabled());
        } else {
            EXPECT_EQ(form->edtPagina->text(), QStringLiteral("1"));
            EXPECT_TRUE(form->lblEscondidos->text().isEmpty());
        }
    }
}

TEST_P(PesquisaTest, IntegratedColumnsShowKindCategoryAndLastPayment)
{
    TFrmPesqAss &f = abre();
    // Searches for one name and reads the first row only, so the text has to be narrow enough to
    // bring the wanted person first. A "?" stands for a column without rows, which makes a failed
    // search show up in the comparison instead of crashing on first().
    auto linha = [this](const QString &nome) {
        integrada(nome, ModoPesquisa::ContemTexto, QStringLiteral("1110"), 0);
        QStringList r;
        for (const char *c : {"Tipo", "Categoria", "UltimoPagto"})
            r << (coluna(c).isEmpty() ? QStringLiteral("?") : coluna(c).first().trimmed());
        return r;
    };
    // A plain titular of a billed category shows dataremido; a released category its last
    // paid fee; a student without fees "Sem pagto.".
    EXPECT_EQ(linha("MARIA SILVA"), (QStringList{"Associados", "Contribuinte", "03/2026"}));
    // Member 105 has fees of May and June marked 'P' and one of July marked 'A'. The column must
    // give the latest paid one, 06/2026, and not the latest fee.
    EXPECT_EQ(linha("CARLOS"), (QStringList{"Associados", "Remido", "06/2026"}));
    // PEDRO has neither dataremido nor rows in TAXAS, so the column falls back to its text.
    EXPECT_EQ(linha("PEDRO"), (QStringList{"Alunos", "Aluno", "Sem pagto."}));
    // Only kind and category are compared for a dependant; for her the category column carries the
    // kinship.
    EXPECT_EQ(linha("MARIANA").mid(0, 2), (QStringList{"Dependentes", "Filho(a)"}));
    integrada(QStringLiteral("MARIA"), ModoPesquisa::ContemTexto, QStringLiteral("1110"), 0);
    // Layout by field name: titles, hidden kind and dependant columns.
    const int c = f.qPesq.Result().columnIndex("UltimoPagto");
    // The headings are checked on a fresh search because the lambda above leaves whatever its last
    // call found.
    EXPECT_EQ(f.Modelo->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Código"));
    EXPECT_EQ(f.Modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Últ.pagto"));
    EXPECT_EQ(f.DBGrid1->columnWidth(0), 80);
    EXPECT_EQ(f.DBGrid1->columnWidth(1), 280);
    // Hidden columns stay in the result, since choosing and selecting a row need the dependant
    // code; their positions are looked up by name because they are not fixed here.
    EXPECT_TRUE(f.DBGrid1->isColumnHidden(f.qPesq.Result().columnIndex("tipocadastro")));
    EXPECT_TRUE(f.DBGrid1->isColumnHidden(f.qPesq.Result().columnIndex("codigodependente")));
}

// One row of the other-fields table: the box to fill, what to type, and the member codes that must
// come back.
struct CasoOutros {
    const char *nome;
    // A pointer to a data member, so the table can name a box without being tied to one form;
    // f.*(c.caixa) turns it into the real box.
    QLineEdit *TFrmPesqAss::*caixa;
    const char *texto;
    QStringList codigos;
};

TEST_P(PesquisaTest, OtherFieldSearchesFindTheirMembers)
{
    TFrmPesqAss &f = abre();
    // The card row types "123 45678" and must find 0008106606: 123 * 65536 + 45678 = 8106606,
    // padded with zeros to ten digits. Members 101 and 102 both have that code, so getting 101
    // alone also proves the filter on situacao. The CPF row looks for 222333 in the middle of
    // 11122233344, which shows the match is not tied to the start.
    const CasoOutros casos[] = {
        {"e-mail", &TFrmPesqAss::edtemail, "exemplo", {"100"}},
        {"corporate telephone", &TFrmPesqAss::edttelefone, "98765", {"103"}},
        {"card as facility and number (cancelled card left out)", &TFrmPesqAss::edtcartao, "123 45678", {"101"}},
        {"internal code with blanks around it", &TFrmPesqAss::edtNumerodaCota, " 101 ", {"101"}},
        {"employer registration", &TFrmPesqAss::edtMatricula, "E100", {"100"}},
        {"CPF", &TFrmPesqAss::edtCPF, "222333", {"100"}},
        {"registered telephones", &TFrmPesqAss::edttelefonescadastrais, "3333-4444", {"100"}},
        {"nothing", &TFrmPesqAss::edtCPF, "000000", {}},
    };
    f.AbrePagina(f.TabSheet2);
    for (const CasoOutros &c : casos) {
        SCOPED_TRACE(c.nome);
        // The search picks its field by which boxes hold text, and one filled box can win over
        // another, so a leftover from the previous case could answer in place of the one under
        // test.
        for (QLineEdit *e : {f.edtemail, f.edttelefone, f.edtcartao, f.edtNumerodaCota, f.edtMatricula, f.edtCPF,
                             f.edttelefonescadastrais})
            e->clear();
        (f.*(c.caixa))->setText(QString::fromUtf8(c.texto));
        f.btnPesqOutrosClick();
        EXPECT_EQ(coluna("Codigo"), c.codigos) << f.qPesq.commandtext().toStdString();
    }
    // Every result row carries the dependant code and id the selection panel keeps.
    f.edtCPF->clear();
    // The last case above found nothing, so a search with a known match is needed before asking
    // which fields the result has.
    f.edtemail->setText("exemplo");
    f.btnPesqOutrosClick();
    EXPECT_TRUE(f.qPesq.HasField("id"));
    EXPECT_TRUE(f.qPesq.HasField("codigodependente"));
    // The e-mail box wins over the internal code.
    f.edtNumerodaCota->setText("101");
    // Both boxes are filled now, with "exemplo" belonging to member 100 and the code to member
    // 101. Getting 100 back shows which box was used.
    f.btnPesqOutrosClick();
    EXPECT_EQ(coluna("Codigo"), QStringList{"100"});
    // The internal code shows the member number in its own column.
    f.edtemail->clear();
    // With the e-mail box empty, the 101 still typed in the code box takes effect.
    f.btnPesqOutrosClick();
    EXPECT_EQ(f.qPesq.Result().columns[3].name.toUpper(), QStringLiteral("NUMERODACOTA"));
    // All boxes empty: every record of the member table, a page at a time.
    f.edtNumerodaCota->clear();
    f.btnPesqOutrosClick();
    // The seed holds 66 members, six named ones and 60 FULANOs, so 19 is the page limit at work
    // and not the size of the table.
    EXPECT_EQ(f.qPesq.RecordCount(), 19);
}

TEST_P(PesquisaTest, CardLinksTurnIntoCardSearches)
{
    // Both hosts must be defined before the searches below, because a typed text counts as a card
    // link only through them.
    implantacao::define(implantacao::HostCarteiraClube, QStringLiteral("www.qvcard.cc"));
    implantacao::define(implantacao::HostQrCarteira, QStringLiteral("qr.quintavera.br"));
    TFrmPesqAss &f = abre();
    // Club 1: the QR link names club 001 and a card; the plain link carries the card at 35.
    const QString codigo = QStringLiteral("0008106606");
    // The text goes into the ordinary search box. The form recognises the link, copies the card
    // code to the card box and runs the card search, which again leaves out member 102 with the
    // same code.
    integrada(QStringLiteral("https://qr.quintavera.br/001/car/") + codigo);
    EXPECT_EQ(f.edtcartao->text(), codigo);
    EXPECT_EQ(coluna("Codigo"), QStringList{"101"});
    // Another club's number in the link puts NADA in the card box, which matches no card, so the
    // same code that has just found member 101 finds nobody.
    integrada(QStringLiteral("https://qr.quintavera.br/002/car/") + codigo);
    EXPECT_EQ(f.edtcartao->text(), QStringLiteral("NADA"));
    EXPECT_FALSE(f.qPesq.Active());
    // The scheme takes 7 characters, the host 13 and "/carteira/num/" 14, so 34 come before the
    // card and it starts at the 35th. A host of another length in this test would move it.
    integrada(QStringLiteral("http://www.qvcard.cc/carteira/num/0008106606"));
    EXPECT_EQ(f.edtcartao->text(), codigo);
    EXPECT_EQ(coluna("Codigo"), QStringList{"101"});
}

TEST_P(PesquisaTest, PagesStepByNineteenAndAStepPastTheEndShowsNoRows)
{
    TFrmPesqAss &f = abre();
    integrada(QStringLiteral("FULANO"), ModoPesquisa::ContemTexto, QStringLiteral("1000"));
    ASSERT_EQ(f.qPesq.RecordCount(), 19);
    EXPECT_FALSE(f.btnAnt->isEnabled());
    EXPECT_TRUE(f.btnProx->isEnabled());
    // Three steps take the offset from 0 to 19, 38 and 57, which leaves rows 58 to 60 for page 4.
    for (int i = 0; i < 3; ++i)
        f.PaginaClick(true);
    EXPECT_EQ(OffsetDaPagina(f.qPesq.commandtext()), 57);
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("4"));
    EXPECT_EQ(nomes(), (QStringList{"FULANO 58", "FULANO 59", "FULANO 60"}));
    f.PaginaClick(false);
    EXPECT_EQ(OffsetDaPagina(f.qPesq.commandtext()), 38);
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("3"));
    EXPECT_EQ(nomes().first(), QStringLiteral("FULANO 39"));
    // Past the end: the result closed and the grid hidden under the message, not the rows
    // of the page before; "Página anterior" leads back to them.
    f.btnProx->click();
    // The first click goes from page 3 to page 4 and this one to page 5, offset 76, beyond the 60
    // rows. click() does nothing on a disabled button, so getting here also shows that the
    // next-page button stays enabled on the short page 4.
    f.btnProx->click();
    EXPECT_EQ(f.lblEscondidos->text(), QStringLiteral("Não existem registros nesta busca"));
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("5"));
    EXPECT_FALSE(f.qPesq.Active());
    EXPECT_EQ(f.Modelo->rowCount(), 0);
    // isHidden() reads the grid's own flag. The form is not shown in this test, so isVisible()
    // would be false whether or not the grid had been hidden.
    EXPECT_TRUE(f.DBGrid1->isHidden());
    EXPECT_FALSE(f.btnProx->isEnabled());
    // Has to hold before going on: a click on a disabled button would be ignored and the checks
    // after it would fail for a misleading reason.
    ASSERT_TRUE(f.btnAnt->isEnabled());
    f.btnAnt->click();
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("4"));
    EXPECT_EQ(OffsetDaPagina(f.qPesq.commandtext()), 57);
    EXPECT_EQ(nomes().first(), QStringLiteral("FULANO 58"));
    EXPECT_FALSE(f.DBGrid1->isHidden());
    EXPECT_TRUE(f.lblEscondidos->text().isEmpty());
    f.PaginaClick(false);
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("3"));
    EXPECT_EQ(nomes().first(), QStringLiteral("FULANO 39"));
    // Page Up on page 1 does nothing.
    f.PaginaClick(false);
    // Pages 3 to 2 to 1 with the line before, where the previous-page button must switch off.
    f.PaginaClick(false);
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("1"));
    EXPECT_FALSE(f.btnAnt->isEnabled());
    QKeyEvent pgUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    // sendEvent() delivers the key at once and does not take ownership, which is why the event can
    // live on the stack. The key goes to the search box, where the operator's focus is while
    // paging.
    QApplication::sendEvent(f.edtPesquisa_NOVA, &pgUp);
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("1"));
    QKeyEvent pgDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(f.edtPesquisa_NOVA, &pgDown);
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("2"));
}

TEST_P(PesquisaTest, OperatorTextCannotChangeThePageStep)
{
    TFrmPesqAss &f = abre();
    // The name contains the same words as a page clause in the command, so the text typed below
    // and the clause can be told apart only by the quotes around the literal.
    executa("insert into ass001 (numerodacota, nomedotitular, ativo, categoriadacota) values (900, 'A skip 0 B', 'T', 1)");
    integrada(QStringLiteral("skip 0"), ModoPesquisa::ContemTexto, QStringLiteral("1000"));
    ASSERT_EQ(nomes(), QStringList{"A skip 0 B"});
    f.PaginaClick(true);
    // The literal is untouched: page 2 of the same search is empty, and page 1 comes back.
    EXPECT_TRUE(f.qPesq.commandtext().contains(QStringLiteral("'skip 0'")));
    // An empty page alone proves little: had the step turned the literal into another text, the
    // search would come back empty as well. The check of the command just above is what separates
    // the two.
    EXPECT_TRUE(nomes().isEmpty());
    f.PaginaClick(false);
    EXPECT_TRUE(f.qPesq.commandtext().contains(QStringLiteral("'skip 0'")));
    EXPECT_EQ(nomes(), QStringList{"A skip 0 B"});
}

TEST_P(PesquisaTest, TitleClicksReSortKeepingTheSearch)
{
    TFrmPesqAss &f = abre();
    integrada(QStringLiteral("MARIA"), ModoPesquisa::ContemTexto, QStringLiteral("1100"));
    const int nome = f.qPesq.Result().columnIndex("Nome");
    // The search starts in ascending name order, so the first click on the name column turns it to
    // descending.
    f.TituloClick(nome);
    EXPECT_EQ(nomes(), (QStringList{"MARIANA SILVA", "MARIA SILVA", "CARLOS MARIA"}));
    // The direction alternates with each click on the form and does not start again for another
    // column. Code 100 appears twice because MARIA SILVA and her dependant MARIANA SILVA share it.
    f.TituloClick(0); // a second click, any column: ascending by it
    EXPECT_EQ(coluna("Codigo"), (QStringList{"100", "100", "105"}));
    EXPECT_EQ(f.edtPagina->text(), QStringLiteral("1"));

    // Other-field results carry no marker: the column's position orders them.
    f.AbrePagina(f.TabSheet2);
    // The form is new and nothing was typed on this page, so all the boxes are empty and the whole
    // member table is searched.
    f.btnPesqOutrosClick(); // every record, in the database's order
    ASSERT_EQ(f.qPesq.RecordCount(), 19);
    QStringList desc, asc;
    // Descending gives 260 down to 242. Ascending gives the six codes 100 to 105 and then 201 to
    // 213, again 19. Both lists come from the ends of the whole table, so a sort applied only to
    // the rows on show would not pass.
    for (int i = 0; i < 19; ++i)
        desc << QString::number(260 - i);
    for (int i = 100; i <= 105; ++i)
        asc << QString::number(i);
    for (int i = 201; i <= 213; ++i)
        asc << QString::number(i);
    f.TituloClick(0);
    EXPECT_EQ(coluna("Codigo"), desc);
    // The column list must survive the re-sort word for word, since the grid finds its columns by
    // these aliases.
    EXPECT_TRUE(f.qPesq.commandtext().contains(QStringLiteral("NumerodaCota Codigo, Nomedotitular Nome")));
    f.TituloClick(0);
    EXPECT_EQ(coluna("Codigo"), asc);
}

TEST_P(PesquisaTest, RefusesTextTheDatabaseCannotHoldAndRestoresTheForm)
{
    TFrmPesqAss &f = abre();
    // Begins with a closing quote that the rows below cut off with mid(1); where a character is
    // shown in quotes, the row supplies the quote itself. Characters that cannot be displayed are
    // named by code alone.
    const QString naoAceita = QStringLiteral("\", que o banco de dados do clube não aceita.");
    struct Caso {
        const char *nome;
        QString texto;
        QString citado; // what the message names; empty: the search runs
    };
    // The emoji takes two UTF-16 units, so a check made unit by unit would report half of it
    // instead of U+1F600. The length rows fix the limit from both sides: 200 characters are
    // searched, 201 are refused.
    const Caso casos[] = {
        {"euro sign", QStringLiteral("MARIA €"), QStringLiteral("o caractere \"€\" (U+20AC)") + naoAceita.mid(1)},
        {"emoji: named whole, not half a pair", QStringLiteral("MARIA ") + QString::fromUtf16(u"\U0001F600"),
         QStringLiteral("o caractere \"") + QString::fromUtf16(u"\U0001F600") + QStringLiteral("\" (U+1F600)") + naoAceita.mid(1)},
        {"NUL", QStringLiteral("MA") + QChar(0) + QStringLiteral("RIA"), QStringLiteral("o caractere U+0000") + naoAceita.mid(1)},
        {"tab", QStringLiteral("MARIA\tSILVA"), QStringLiteral("o caractere U+0009") + naoAceita.mid(1)},
        {"C1 control", QStringLiteral("MARIA") + QChar(0x85), QStringLiteral("o caractere U+0085") + naoAceita.mid(1)},
        {"longer than a search uses", QString(20000, QLatin1Char('A')), QStringLiteral("tem 20000 caracteres")},
        {"one past the limit", QString(201, QLatin1Char('A')), QStringLiteral("tem 201 caracteres")},
        {"the limit itself", QString(200, QLatin1Char('A')), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a good search, so that a refusal has an open result and a visible
        // grid to leave as they were.
        integrada(QStringLiteral("MARIA"));
        ASSERT_TRUE(f.qPesq.Active());
        m->dialogos.pedidos.clear();
        integrada(c.texto);
        if (c.citado.isEmpty()) {
            // The search ran (and found no one).
            EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
            EXPECT_TRUE(f.qPesq.commandtext().contains(c.texto));
            // The remaining checks read a message, and an accepted text has none.
            continue;
        }
        // Must stop the test on failure, because the next line reads pedidos[0].
        ASSERT_EQ(m->dialogos.pedidos.size(), 1);
        const QString texto = m->dialogos.pedidos[0].texto;
        EXPECT_TRUE(texto.contains(c.citado)) << texto.toStdString();
        // Nothing in the message that UTF-8 cannot carry (a lone surrogate would not survive).
        EXPECT_EQ(QString::fromUtf8(texto.toUtf8()), texto);
        EXPECT_TRUE(texto.endsWith(QStringLiteral("pesquise novamente."))) << texto.toStdString();
        EXPECT_TRUE(f.lblEscondidos->text().isEmpty());
        EXPECT_FALSE(f.DBGrid1->isHidden());
        // An override cursor applies to the whole application, so a wait cursor not taken back
        // after a refusal would outlive the search.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The boxes of the other fields are held to the same rules.
    f.AbrePagina(f.TabSheet2);
    m->dialogos.pedidos.clear();
    // NUL is built with QChar(0) because inside a C string it would end the text and only "a"
    // would reach the box.
    f.edtemail->setText(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    f.btnPesqOutrosClick();
    ASSERT_EQ(m->dialogos.pedidos.size(), 1);
    EXPECT_TRUE(m->dialogos.pedidos[0].texto.contains(QStringLiteral("U+0000")));
    m->dialogos.pedidos.clear();
    f.edtemail->setText(QString(300, QLatin1Char('a')));
    f.btnPesqOutrosClick();
    ASSERT_EQ(m->dialogos.pedidos.size(), 1);
    EXPECT_TRUE(m->dialogos.pedidos[0].texto.contains(QStringLiteral("tem 300 caracteres")));
    f.edtemail->clear();
    // The page is switched back because the next search is an integrated one.
    f.AbrePagina(f.tsNovaPesquisa);

    // No kind checked: the message, and the form usable again.
    m->dialogos.pedidos.clear();
    // A correct text with all four kinds off must stop at the message; otherwise the search would
    // have no table to read.
    integrada(QStringLiteral("MARIA"), ModoPesquisa::ContemTexto, QStringLiteral("0000"));
    EXPECT_EQ(m->dialogos.textos(), QStringList{"Algum Tipo de cadastro deve ser selecionado."});
    EXPECT_TRUE(f.lblEscondidos->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(PesquisaTest, ChoosingARowHandsItsCodeToTheDataModule)
{
    // Planted so that the next check can tell that opening a form clears an old choice. A caller
    // reading DM after a cancelled search would otherwise take member 777.
    dm->clausulawhere = QStringLiteral("777"); // left by an earlier search
    TFrmPesqAss &f = abre();
    EXPECT_TRUE(dm->clausulawhere.isEmpty());
    EXPECT_FALSE(f.Escolha()); // nothing chosen yet
    integrada(QStringLiteral("MARIANA"), ModoPesquisa::ContemTexto, QStringLiteral("1100"), 2);
    // EscolheCadastro works on the current row, so the row is set first. MARIANA is a dependant,
    // which makes the member's code (100) and the dependant's (2) two separate values to check.
    f.DBGrid1->setCurrentIndex(f.Modelo->index(0, 1));
    // Taken before the choice to give a lower bound for the time recorded there; the second of
    // slack further down admits a time kept in whole seconds.
    const QDateTime antes = QDateTime::currentDateTime();
    f.EscolheCadastro(false);
    // The caller gets the choice as a value; DM's hand-over fields say the same.
    ASSERT_TRUE(f.Escolha());
    EXPECT_FALSE(f.Escolha()->novoCadastro);
    EXPECT_EQ(f.Escolha()->codigo, QStringLiteral("100"));
    EXPECT_EQ(f.Escolha()->dependente, QStringLiteral("2"));
    EXPECT_EQ(f.Escolha()->nome, QStringLiteral("MARIANA SILVA"));
    EXPECT_EQ(dm->clausulawhere, QStringLiteral("100"));
    EXPECT_EQ(dm->clausulaDependente, QStringLiteral("2"));
    EXPECT_EQ(f.NomeEscolhido, QStringLiteral("MARIANA SILVA")); // the row's person, not the titular
    EXPECT_EQ(dm->int_guarda1, 2);
    EXPECT_EQ(dm->int_guarda2, 1);
    EXPECT_GE(dm->HoraInicio_carregamento, antes.addSecs(-1));
    // Leaving by the exit button ends with Rejected too, so a caller cannot tell a choice from a
    // cancel by the dialog's result and has to ask Escolha().
    EXPECT_EQ(f.result(), QDialog::Rejected); // browse mode closes with the choice
    EXPECT_FALSE(f.qPesq.Active());

    // "Novo Associado": -1, the dependant left as it was.
    TFrmPesqAss &g = abre();
    // f is gone since abre() made g, but dm outlives both forms. That is why the dependant "2" of
    // the first choice can still be there afterwards.
    g.mnuNovoSocio->trigger();
    ASSERT_TRUE(g.Escolha());
    EXPECT_TRUE(g.Escolha()->novoCadastro);
    EXPECT_EQ(dm->clausulawhere, QStringLiteral("-1"));
    EXPECT_TRUE(g.NomeEscolhido.isEmpty());
    EXPECT_EQ(dm->clausulaDependente, QStringLiteral("2"));
}

TEST_P(PesquisaTest, KindFlagsAndDefaultPageAreKeptPerComputer)
{
    {
        // With nothing stored yet for this computer, the form opens with the flags "1110".
        TFrmPesqAss &f = abre();
        EXPECT_TRUE(f.chkTitular->isChecked());
        EXPECT_TRUE(f.chkDependentes->isChecked());
        EXPECT_TRUE(f.chkAlunos->isChecked());
        EXPECT_FALSE(f.chkPre->isChecked());
        f.show();
        EXPECT_TRUE(f.PaginaIntegradaAtiva());
        EXPECT_TRUE(f.chkPadraoIntegrada->isChecked());
        // Changed only in the box; leaving by the exit button is what writes it, giving "0110"
        // with the titular in the first position.
        f.chkTitular->setChecked(false);
        f.btnSaidaIntegrada->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    // The third argument differs from the value expected here and on the next line, so getting it
    // back from an unsaved setting fails the check.
    EXPECT_EQ(LeConfCPU(QStringLiteral("Guia de Pesquisa Cadastros"), QString(), QStringLiteral("1110")), QStringLiteral("0110"));
    EXPECT_EQ(LeConfCPU(QStringLiteral("Guia de Pesquisa Padrao"), QString(), QStringLiteral("0")), QStringLiteral("4"));
    {
        TFrmPesqAss &f = abre();
        EXPECT_FALSE(f.chkTitular->isChecked());
        EXPECT_TRUE(f.chkDependentes->isChecked());
        EXPECT_TRUE(f.chkAlunos->isChecked());
        EXPECT_FALSE(f.chkPre->isChecked());
    }
    // Selection mode keeps the flags per caller.
    QWidget chamador;
    // The object name is what sets one caller's stored flags apart from another's, while the
    // window title is what the form takes over as its own.
    chamador.setObjectName(QStringLiteral("FrmInscricao"));
    chamador.setWindowTitle(QStringLiteral("Inscrição"));
    {
        TFrmPesqAss &f = abre();
        // The given "0001" replaces the stored flags, and true asks for a single choice, for which
        // the selection panel has no use.
        f.Configura_Somente_pesquisa(&chamador, true, QStringLiteral("0001"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Inscrição"));
        EXPECT_TRUE(f.chkPre->isChecked());
        EXPECT_FALSE(f.chkTitular->isChecked());
        EXPECT_TRUE(f.Painel_Seleciona->isHidden());
        // Closing stores "0001" for this caller, which the next form relies on.
        f.close();
    }
    TFrmPesqAss &f = abre();
    f.Configura_Somente_pesquisa(&chamador, false, QString());
    // No flags are passed this time, so they come from storage, and they must be this caller's
    // "0001" and not the "0110" saved by the plain search form.
    EXPECT_EQ(f.flagsCadastros(), QStringLiteral("0001"));
    EXPECT_FALSE(f.Painel_Seleciona->isHidden());
}

TEST_P(PesquisaTest, SingleChoiceInSelectionModeClosesTheForm)
{
    QWidget chamador;
    chamador.setObjectName(QStringLiteral("FrmInscricao"));
    TFrmPesqAss &f = abre();
    f.Configura_Somente_pesquisa(&chamador, true, QStringLiteral("1100"));
    integrada(QStringLiteral("JOAO"), ModoPesquisa::ContemTexto, QStringLiteral("1100"));
    // Calling the signal emits it directly, so the slot runs with the given row and no mouse event
    // or visible window is needed.
    f.DBGrid1->clicked(f.Modelo->index(0, 1));
    EXPECT_EQ(dm->clausulawhere, QStringLiteral("100"));
    EXPECT_EQ(dm->clausulaDependente, QStringLiteral("1"));
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_P(PesquisaTest, SelectionPanelCollectsRemovesAndConfirms)
{
    QWidget chamador;
    chamador.setObjectName(QStringLiteral("FrmInscricao"));
    TFrmPesqAss &f = abre();
    f.Configura_Somente_pesquisa(&chamador, false, QStringLiteral("1100"));
    // Shows the selection as one string per row, from the first four cells. A cell without an item
    // reads as empty, so a missing one appears in the comparison instead of crashing.
    auto linhas = [&f] {
        QStringList r;
        for (int i = 0; i < f.grid->rowCount(); ++i) {
            QStringList c;
            for (int k = 0; k < 4; ++k)
                c << (f.grid->item(i, k) ? f.grid->item(i, k)->text() : QString());
            r << c.join('|');
        }
        return r;
    };
    integrada(QStringLiteral("SILVA"), ModoPesquisa::ContemTexto, QStringLiteral("1100"));
    ASSERT_EQ(nomes(), (QStringList{"JOAO SILVA", "MARIA SILVA", "MARIANA SILVA"}));
    // A titular and his dependants: same code, different dependant codes, three rows;
    // selecting one again moves the cursor to it.
    f.mnuSelecionaTodosClick();
    // Result records count from 1 and grid rows from 0: record 2 is MARIA SILVA, who is already in
    // row 1 of the panel. Selecting her again must therefore leave three rows.
    f.qPesq.MoveTo(2);
    f.mnuSelecionaItemClick();
    EXPECT_EQ(f.grid->currentRow(), 1);
    EXPECT_EQ(f.Selecionados, 3);
    EXPECT_EQ(f.Panel1->text(), QStringLiteral("3 Selecionado(s)"));
    // Removing the middle row keeps each dependant code with its member.
    f.grid->setCurrentCell(1, 0);
    // Removal acts on the current row of the panel, MARIA SILVA after the line above.
    f.mnuRemoveiTEMClick();
    const QStringList l = linhas();
    // Fatal, because the next lines index both rows.
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith("100|JOAO SILVA|1|"));
    EXPECT_TRUE(l[1].startsWith("100|MARIANA SILVA|2|"));
    f.btnConfirmaSelecaoClick();
    // The list has one code per row, repeated when two people belong to the same member. The
    // dependant codes run in the same order, so position pairs them: the first 100 with 1, the
    // second with 2. Dropping duplicates from either would break that pairing.
    EXPECT_EQ(ListaSelecionados, QStringLiteral("(100,100)"));
    EXPECT_EQ(f.memo_Selecionados_dep->toPlainText(), QStringLiteral("1\n2"));
    // Unlike a single choice, a confirmed selection ends with Accepted.
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_P(PesquisaTest, SelectionModeStaysModalUntilTheSelectionIsConfirmed)
{
    QWidget chamador;
    chamador.setObjectName(QStringLiteral("FrmInscricao"));
    TFrmPesqAss &f = abre();
    f.Configura_Somente_pesquisa(&chamador, false, QStringLiteral("1100"));
    integrada(QStringLiteral("SILVA"), ModoPesquisa::ContemTexto, QStringLiteral("1100"));
    ASSERT_EQ(nomes(), (QStringList{"JOAO SILVA", "MARIA SILVA", "MARIANA SILVA"}));

    // Each step runs from the form's own modal loop, with the loop turning between them.
    bool emExecucao = true;
    QList<bool> abertaNoPasso;
    // Notes whether the modal loop was still running and the form visible before it runs the
    // action, so an action that closes the form shows up as false in the step after it.
    auto passo = [&](std::function<void()> acao) {
        abertaNoPasso << (emExecucao && f.isVisible());
        acao();
    };
    // Queued before exec(), so it fires once the modal loop is turning. Each further timer is
    // started inside the step before it, which gives the loop a chance to end between steps if
    // something closed the form too soon.
    QTimer::singleShot(0, &f, [&] {
        passo([&] {
            // F3 in the search box selects the current row, JOAO SILVA, the first of the result.
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            QApplication::sendEvent(f.edtPesquisa_NOVA, &f3);
        });
        QTimer::singleShot(0, &f, [&] {
            passo([&] {
                // Record 3 is MARIANA SILVA, so the confirmed dependant codes must be 1 and 2.
                f.qPesq.MoveTo(3);
                f.CriaNovaTarefa->trigger();
            });
            QTimer::singleShot(0, &f, [&] { passo([&] { f.btnConfirmaSelecao->click(); }); });
        });
    });
    const int resultado = f.exec();
    // Cleared before the leftover events are processed, so that a step running after the loop has
    // ended records false. The steps capture locals by reference, which is another reason to run
    // them before the test returns.
    emExecucao = false;
    QCoreApplication::processEvents(); // any step left behind by a loop that ended early
    // The list must also have three entries, so a step that did not run fails the check as surely
    // as one that ran on a closed form.
    EXPECT_EQ(abertaNoPasso, (QList<bool>{true, true, true}));
    EXPECT_EQ(resultado, int(QDialog::Accepted));
    EXPECT_EQ(f.Selecionados, 2);
    EXPECT_EQ(ListaSelecionados, QStringLiteral("(100,100)"));
    EXPECT_EQ(f.memo_Selecionados_dep->toPlainText(), QStringLiteral("1\n2"));
    EXPECT_FALSE(f.isVisible());
}

// The form is made with new and kept out of the fixture's pointer, because the test has to choose
// the moment it is destroyed: while it is active and one of its boxes has the focus.
TEST_P(PesquisaTest, FreeingAnOpenActiveFormLeavesTheFocusHookSafe)
{
    TFrmPesqAss *f = new TFrmPesqAss;
    f->show();
    QApplication::setActiveWindow(f);
    f->edtPesquisa_NOVA->setFocus();
    QCoreApplication::processEvents();
    // The rest has meaning only if the form really holds the hook at this point.
    ASSERT_EQ(TFormBase::DonoDoGanchoDeFoco(), f);
    delete f; // its focused box goes with it while the form still owns the hook
    EXPECT_EQ(TFormBase::DonoDoGanchoDeFoco(), nullptr);
    QLineEdit outro;
    outro.show();
    QApplication::setActiveWindow(&outro);
    outro.setFocus();
    // There is nothing left to compare. Moving the focus to another window makes the application
    // report a focus change, and a hook still pointing at the deleted form would be used here.
    QCoreApplication::processEvents();
}

TEST_P(PesquisaTest, ListFilesSaveAndLoad)
{
    TFrmPesqAss &f = abre();
    f.Configura_Somente_pesquisa(nullptr, false, QString());
    const QString arquivo = m->programa.pasta.file(QStringLiteral("lista.lqv"));
    // A file that cannot be opened reads as empty, so a missing file fails the comparisons below.
    // The QFile closes when the lambda returns, and the same holds for the writer after it, so
    // written bytes are on disk before the next read.
    auto le = [](const QString &nome) {
        QFile a(nome);
        a.open(QIODevice::ReadOnly);
        return a.readAll();
    };
    auto escreve = [](const QString &nome, const QByteArray &bytes) {
        QFile a(nome);
        a.open(QIODevice::WriteOnly | QIODevice::Truncate);
        a.write(bytes);
    };
    ASSERT_TRUE(f.SalvaListaEm(arquivo));
    // An empty selection is still saved as one line with three empty fields.
    EXPECT_EQ(le(arquivo), QByteArray(";;\r\n"));

    struct Caso {
        const char *nome;
        QByteArray conteudo;
        // The three lists run in parallel, one entry per grid row expected after loading.
        QStringList codigos, nomes, dependentes;
    };
    // Fields that are absent and fields that are empty differ: a bare "789" takes its code as the
    // name, while the empty name in the quoted row becomes "Dependente". In the code page row the
    // bytes C9 and C1 must load as É and Á. A line without a code keeps its second field as the
    // name if it is the last one, which is why "TOTAL;1" gives the name "1".
    const Caso casos[] = {
        {"both separators", "123;JOSE;0\r\n456,MARIA,2\r\n", {"123", "456"}, {"JOSE", "MARIA"}, {"0", "2"}},
        {"a title line is dropped", "Matricula;Nome;Dependente\r\n123;JOSE;0\r\n", {"123"}, {"JOSE"}, {"0"}},
        {"a bare code", "789\r\n", {"789"}, {"789"}, {""}},
        {"quoted code, empty name", "\"0123\";;5\r\n", {"0123"}, {"Dependente"}, {"5"}},
        {"names in the club's code page", QByteArray("10;JOS\xc9 D'\xc1VILA;0\r\n"), {"10"}, {"JOSÉ D'ÁVILA"}, {"0"}},
        {"a line without a code is overwritten by the next", "1;A;0\r\nTOTAL;2\r\n2;B;0\r\n", {"1", "2"}, {"A", "B"}, {"0", "0"}},
        {"a last line without a code stays as a row without one", "1;A;0\r\nTOTAL;1\r\n", {"1", ""}, {"A", "1"}, {"0", ""}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        escreve(arquivo, c.conteudo);
        ASSERT_TRUE(f.RecuperaListaDe(arquivo));
        QStringList cod, nom, dep;
        for (int i = 0; i < f.grid->rowCount(); ++i) {
            // Items are read without a null check, so loading must create one for each of these
            // three cells, empty ones included.
            cod << f.grid->item(i, 0)->text();
            nom << f.grid->item(i, 1)->text();
            dep << f.grid->item(i, 2)->text();
        }
        EXPECT_EQ(cod, c.codigos);
        EXPECT_EQ(nom, c.nomes);
        EXPECT_EQ(dep, c.dependentes);
        // Rows and selected people can differ: the last case leaves two grid rows but only one
        // code, and the counter must say 1.
        const auto comCodigo = std::count_if(c.codigos.begin(), c.codigos.end(), [](const QString &x) { return !x.isEmpty(); });
        EXPECT_EQ(f.Selecionados, comCodigo);
        EXPECT_EQ(f.Panel1->text(), QString::number(comCodigo) + QStringLiteral(" Selecionado(s)"));
    }
    // What is saved loads back the same.
    escreve(arquivo, "123;JOSE;0\r\n456;MARIA;2\r\n");
    ASSERT_TRUE(f.RecuperaListaDe(arquivo));
    const QString copia = m->programa.pasta.file(QStringLiteral("copia.lqv"));
    ASSERT_TRUE(f.SalvaListaEm(copia));
    // Compared byte for byte, so the separator, the line ends and the dependant codes must all
    // come back as they went in.
    EXPECT_EQ(le(copia), QByteArray("123;JOSE;0\r\n456;MARIA;2\r\n"));

    // A file with nothing to load: a message naming it, and the selection stays as it was.
    for (const QByteArray &conteudo : {QByteArray("Matricula;Nome;Dependente\r\nTOTAL;0\r\n"), QByteArray()}) {
        // Two ways of having nothing to load: lines without any code, and an empty file.
        escreve(arquivo, conteudo);
        m->dialogos.pedidos.clear();
        m->dialogos.responde(dialogos::Botao::Ok, arquivo);
        f.RecuperaLista();
        // The first dialog is the file choice and the second the message. The size must be right
        // before pedidos[1] is read.
        ASSERT_EQ(m->dialogos.pedidos.size(), 2);
        EXPECT_EQ(m->dialogos.pedidos[1].texto,
                  QStringLiteral("A lista \"") + arquivo + QStringLiteral("\" não foi carregada: nenhuma linha traz o código de um associado."));
        // The two rows are those loaded before the loop, so a refused file must be found out
        // before the grid is cleared.
        ASSERT_EQ(f.grid->rowCount(), 2);
        EXPECT_EQ(f.grid->item(0, 0)->text(), QStringLiteral("123"));
        EXPECT_EQ(f.Selecionados, 2);
    }

    // "Salva lista" gives a typed name without extension ".lqv", also in a folder whose
    // name has a dot; a name with its own extension keeps it.
    const QString pastaComPonto = m->programa.pasta.file(QStringLiteral("joao.silva"));
    ASSERT_TRUE(QDir().mkpath(pastaComPonto));
    struct CasoNome {
        QString digitado, gravado;
    };
    // In the first row the last dot of the whole path belongs to the folder joao.silva. A search
    // for an extension over the full path would take ".silva/lista" for one and add nothing, so
    // only the file name may be examined.
    const CasoNome nomes[] = {{pastaComPonto + "/lista", pastaComPonto + "/lista.lqv"},
                              {m->programa.pasta.file("outra"), m->programa.pasta.file("outra.lqv")},
                              {pastaComPonto + "/lista.txt", pastaComPonto + "/lista.txt"}};
    for (const CasoNome &c : nomes) {
        SCOPED_TRACE(c.digitado.toStdString());
        m->dialogos.pedidos.clear();
        m->dialogos.responde(dialogos::Botao::Ok, c.digitado);
        f.SalvaLista();
        EXPECT_EQ(le(c.gravado), QByteArray("123;JOSE;0\r\n456;MARIA;2\r\n"));
        // The file choice must be the only dialog: a successful save shows no message.
        ASSERT_EQ(m->dialogos.pedidos.size(), 1);
        EXPECT_EQ(m->dialogos.pedidos[0].tipo, dialogos::Tipo::SalvarArquivo);
    }
    // The list must not also have been written under the name as typed.
    EXPECT_FALSE(QFile::exists(pastaComPonto + "/lista"));

    // Nothing selected at confirmation.
    f.mnuRemoveTodosClick();
    EXPECT_EQ(f.Panel1->text(), QStringLiteral("0 Selecionado(s)"));
    m->dialogos.pedidos.clear();
    f.btnConfirmaSelecaoClick();
    EXPECT_TRUE(ListaSelecionados.isEmpty());
    EXPECT_EQ(m->dialogos.textos(), QStringList{"Atenção! Nenhum associado foi selecionado."});
    // Accepted even with nothing selected, so a caller has to look at ListaSelecionados and not
    // only at the dialog's result.
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_P(PesquisaTest, ThumbnailFollowsTheCurrentRow)
{
    {
        // The inner block ends this connection to the image database before the form is opened.
        fb::Connection imagens;
        imagens.attach(m->imagens);
        // Stores one plain coloured picture for a person, the same JPEG as full image and as
        // miniature. The titular is filed under tipo 0 and dependant 0, the dependant under tipo
        // 89 with her own code, so a lookup by member code alone would mix up the two.
        auto foto = [&imagens](int codigo, int tipo, int dependente, QColor cor) {
            QImage img(60, 80, QImage::Format_RGB32);
            img.fill(cor);
            TFDQueryLegado q(&imagens);
            q.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg, imagem_mini,"
                                            " tipoimg_mini) values (?, ?, ?, ?, 'jpg', ?, 'jpg')"));
            // Parameters count from 0, in the order of the question marks.
            q.Params(0).AsInteger(codigo);
            q.Params(1).AsInteger(tipo);
            q.Params(2).AsInteger(dependente);
            q.Params(3).AsBlob(jpeg::encode(img));
            q.Params(4).AsBlob(jpeg::encode(img));
            q.ExecSQL();
        };
        foto(100, 0, 0, Qt::red);   // the titular
        foto(100, 89, 2, Qt::blue); // his dependant MARIANA
    }
    TFrmPesqAss &f = abre();
    // Lets pending events run first, so that an update queued by the row change has been done. An
    // invalid colour means there is no picture.
    auto corDoCentro = [&f] {
        QCoreApplication::processEvents();
        const QPixmap p = f.imgMiniatura->pixmap();
        if (p.isNull())
            return QColor();
        const QImage i = p.toImage();
        return QColor(i.pixel(i.width() / 2, i.height() / 2));
    };
    integrada(QStringLiteral("SILVA"), ModoPesquisa::ContemTexto, QStringLiteral("1100"));
    ASSERT_EQ(nomes(), (QStringList{"JOAO SILVA", "MARIA SILVA", "MARIANA SILVA"}));
    EXPECT_FALSE(corDoCentro().isValid()); // JOAO has no photo
    f.DBGrid1->setCurrentIndex(f.Modelo->index(1, 1));
    // JPEG is lossy, so the colour is tested against a threshold and not for exact red.
    EXPECT_GT(corDoCentro().red(), 200);
    f.DBGrid1->setCurrentIndex(f.Modelo->index(2, 1));
    EXPECT_GT(corDoCentro().blue(), 200);
    // Arrow keys in the search box move the result's cursor once per press.
    QKeyEvent acima(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(f.edtPesquisa_NOVA, &acima);
    // The cursor was on record 3. One press must give record 2, which is grid row 1; a key handled
    // by both the box and the grid would have reached record 1.
    EXPECT_EQ(f.qPesq.RecNo(), 2);
    EXPECT_EQ(f.DBGrid1->currentIndex().row(), 1);
    EXPECT_GT(corDoCentro().red(), 200);
}

TEST_P(PesquisaTest, AlphanumericMemberNumbersHideTheCodeAndSortByNumber)
{
    TFrmPesqAss &f = abre();
    // Set after the form has opened and before the search, which reads it to build the command and
    // the layout.
    f.Padrao.cotaAlfa = true;
    integrada(QStringLiteral("100"), ModoPesquisa::ContemTexto, QStringLiteral("1100"));
    // With the flag off the same search gives JOAO, MARIA, MARIANA by name. Here all three have
    // the same member number, and the titular comes ahead of the dependants.
    EXPECT_EQ(nomes(), (QStringList{"MARIA SILVA", "JOAO SILVA", "MARIANA SILVA"}));
    // Dependants show the cotaalfa of their titular, with its leading zeros kept.
    EXPECT_EQ(coluna("matricula"), (QStringList{"000100", "000100", "000100"}));
    // Either way of keeping the code column out of sight is accepted, a zero width or a hidden
    // column.
    EXPECT_EQ(f.DBGrid1->columnWidth(0) == 0 || f.DBGrid1->isColumnHidden(0), true);
    // This local m hides the fixture's m for the rest of the test.
    const int m = f.qPesq.Result().columnIndex("matricula");
    EXPECT_EQ(f.Modelo->headerData(m, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Matrícula"));
    // The role may combine a vertical flag with the horizontal one, so only the centring bit is
    // compared.
    EXPECT_EQ(f.Modelo->data(f.Modelo->index(0, m), Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter, Qt::AlignHCenter);
}

// Makes the tests above run once per backend; without it a TEST_P is only defined and has no
// parameter to run with.
INSTANTIATE_FOR_BACKENDS(PesquisaTest);

} // namespace
