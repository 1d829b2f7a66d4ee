// Connection recovery of the data module: the budget and its account line, and real losses
// (an attachment killed on the database) met by reads, by the start of a write group and in
// the middle of one.

#include "common/Aleatorio.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/PainelMensagem.h"
#include "fb/Error.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <QWidget>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::ModuloDados;

namespace {

class RelogioFixo {
public:
    RelogioFixo() { relogio::fixa(QDateTime(QDate(2026, 12, 15), QTime(13, 46, 31))); }
    ~RelogioFixo() { relogio::fixa(QDateTime()); }
};

AcaoRecuperacao decide(TDM &dm, ConexaoBanco &conexao)
{
    AcaoRecuperacao acao = AcaoRecuperacao::FechaEAborta;
    dm.SQLConnIMGRecover(conexao, fb::Error(QStringLiteral("perdida")), acao);
    return acao;
}

TEST(RecuperacaoConexao, TheBudgetAllowsTenAttemptsBetweenTwoMainConnections)
{
    RelogioFixo relogio;
    TDM dm;
    dm.Tentativas_reconexao = 10;
    dm.SQLConnection1.Database = QStringLiteral("/dados/tembro_001.fdb");
    dm.SQLConnIMG.Database = QStringLiteral("/dados/tbimagens_001.fdb");
    for (int tentativa = 1; tentativa <= 10; ++tentativa) {
        // Both connections draw on the same count.
        ConexaoBanco &conexao = tentativa % 2 ? dm.SQLConnection1 : dm.SQLConnIMG;
        EXPECT_EQ(decide(dm, conexao), AcaoRecuperacao::Repete) << tentativa;
    }
    EXPECT_EQ(decide(dm, dm.SQLConnIMG), AcaoRecuperacao::FechaEAborta);
    EXPECT_EQ(dm.Conta_tentativas, 11);
    EXPECT_EQ(dm.Log_Banco, QStringLiteral("Tentativa de conexão 11 :  /dados/tbimagens_001.fdb\r\n15/12/26 13:46:31"));
    // Given up, the images connection keeps giving up until the main one connects again.
    EXPECT_EQ(decide(dm, dm.SQLConnIMG), AcaoRecuperacao::FechaEAborta);
    dm.SQLConnection1AfterConnect();
    EXPECT_EQ(dm.Conta_tentativas, 0);
    EXPECT_EQ(decide(dm, dm.SQLConnIMG), AcaoRecuperacao::Repete);

    // A negative budget retries for ever and counts nothing.
    dm.Tentativas_reconexao = -1;
    dm.Conta_tentativas = 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decide(dm, dm.SQLConnection1), AcaoRecuperacao::Repete);
    EXPECT_EQ(dm.Conta_tentativas, 4);
    EXPECT_EQ(dm.Log_Banco, QStringLiteral("Tentativa de conexão 4 :  /dados/tembro_001.fdb\r\n15/12/26 13:46:31"));
}

TEST(RecuperacaoConexao, TheAttemptShowsOnTheStartUpWindowOnly)
{
    QStringList mostrados;
    ObservaPainelMensagem([&](const QString &t) { mostrados << t; });
    TDM dm;
    dm.Tentativas_reconexao = 10;
    dm.SQLConnection1.Database = QStringLiteral("clube.fdb");
    decide(dm, dm.SQLConnection1);
    EXPECT_TRUE(mostrados.isEmpty());

    QWidget janela;
    MostraPainelMensagem(&janela, QStringLiteral("Aguarde, carregando banco de dados principal ..."));
    dm.FormMensagem = &janela;
    decide(dm, dm.SQLConnection1);
    ASSERT_FALSE(mostrados.isEmpty());
    EXPECT_EQ(mostrados.last(), dm.Log_Banco);
    EXPECT_TRUE(dm.Log_Banco.startsWith(QStringLiteral("Tentativa de conexão 2 :  clube.fdb\r\n")));

    // The window without its panel shows nothing more.
    FechaPainelMensagem(&janela);
    const int antes = mostrados.size();
    decide(dm, dm.SQLConnection1);
    EXPECT_EQ(mostrados.size(), antes);
    ObservaPainelMensagem({});
}

class RecuperacaoReal : public testing_support::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>(GetParam());
        m->configuraPadrao();
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        dm->SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(50));
    }
    void TearDown() override { m.reset(); }

    // Ends the data module's main attachment from another one, as an administrator would.
    void derrubaPrincipal()
    {
        dm->q.setCommandtext(QStringLiteral("select current_connection from rdb$database"));
        dm->q.Open();
        const int id = dm->q.Fields(0).AsInteger();
        fb::Connection outra;
        outra.attach(m->clube);
        fb::Statement mata(outra, outra.defaultTransaction());
        mata.prepare(QStringLiteral("delete from mon$attachments where mon$attachment_id = ?"));
        mata.setParameter(0, fb::Value(id));
        mata.execute();
        ASSERT_EQ(mata.rowsAffected(), 1);
    }
    int contaBancos() { return m->consultaClube(QStringLiteral("select count(*) from bancos")).rows[0][0].toInt(); }
    void insereBanco(int codigo)
    {
        dm->SQL.setCommandtext(QStringLiteral("insert into bancos (codigo, nome) values (%1, 'Banco %1')").arg(codigo));
    }

    std::unique_ptr<ModuloDados> m;
    TDM *dm = nullptr;
};

TEST_P(RecuperacaoReal, AReadAfterAKilledAttachmentReconnectsAndResetsTheCount)
{
    derrubaPrincipal();
    dm->q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    dm->q.Open();
    EXPECT_EQ(dm->q.Fields(0).AsInteger(), 1);
    EXPECT_TRUE(dm->Log_Banco.startsWith(QStringLiteral("Tentativa de conexão 1 :  ") + dm->SQLConnection1.Database + "\r\n"))
        << dm->Log_Banco.toStdString();
    // The main connection connected again: the count starts over.
    EXPECT_EQ(dm->Conta_tentativas, 0);
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_P(RecuperacaoReal, AWriteGroupLosingItsConnectionAtItsStartRunsOnce)
{
    // Lost before the group starts, and lost after it started but before its first statement.
    for (int caso = 0; caso < 2; ++caso) {
        if (caso == 0)
            derrubaPrincipal();
        dm->IniciaTransacao(9);
        if (caso == 1)
            derrubaPrincipal();
        insereBanco(10 + caso);
        EXPECT_TRUE(dm->ExecutaSqlCommit(true, true, QStringLiteral("Teste"))) << caso;
    }
    EXPECT_EQ(contaBancos(), 2);
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

TEST_P(RecuperacaoReal, AWriteGroupLosingItsConnectionMidwayFailsAndCommitsNothing)
{
    dm->IniciaTransacao(9);
    insereBanco(20);
    ASSERT_TRUE(dm->ExecutaSqlCommit(true, false, QStringLiteral("Teste")));
    derrubaPrincipal();
    insereBanco(21);
    EXPECT_FALSE(dm->ExecutaSqlCommit(true, true, QStringLiteral("Teste")));

    // The lost statement was not repeated on its own: neither row exists. The operator is
    // told once; the program goes on.
    EXPECT_EQ(contaBancos(), 0);
    EXPECT_EQ(m->dialogos.textos(), QStringList{TDM::kMensagemSemConexao});
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(dm->ConexaoPerdidaNaEscrita);
    // The failure's audit row went through a new connection, after the success row of the
    // statement that ran before it.
    const fb::ResultSet r = m->consultaClube(QStringLiteral("select LOG_ERRO, cast(Instrucao as varchar(200)) from log_SISTEMA order by ID"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("F"));
    EXPECT_TRUE(r.rows[0][1].toString().contains(QStringLiteral("Banco 20")));
    EXPECT_EQ(r.rows[1][0].toString(), QStringLiteral("T"));
    EXPECT_TRUE(r.rows[1][1].toString().contains(QStringLiteral("Banco 21")));
}

// Lost between the last statement and the commit: the success rows, which were to go with
// the commit, are written once on a new connection; nothing of the group is.
TEST_P(RecuperacaoReal, AWriteGroupLosingItsConnectionBeforeItsCommitKeepsItsSuccessRows)
{
    dm->IniciaTransacao(9);
    for (int codigo : {30, 31}) {
        insereBanco(codigo);
        ASSERT_TRUE(dm->ExecutaSqlCommit(true, false, QStringLiteral("Teste")));
    }
    derrubaPrincipal();
    EXPECT_FALSE(dm->ExecutaSqlCommit(false, true, QStringLiteral("Teste")));
    EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Commit);
    EXPECT_EQ(contaBancos(), 0);
    const fb::ResultSet r = m->consultaClube(QStringLiteral("select LOG_ERRO, cast(Instrucao as varchar(200)) from log_SISTEMA order by ID"));
    ASSERT_EQ(r.rows.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(r.rows[size_t(i)][0].toString(), QStringLiteral("F"));
        EXPECT_TRUE(r.rows[size_t(i)][1].toString().contains(QStringLiteral("Banco %1").arg(30 + i)));
    }
}

TEST_P(RecuperacaoReal, AnExhaustedBudgetClosesTheConnectionAndItsNextUseOpensIt)
{
    dm->Tentativas_reconexao = 0;
    derrubaPrincipal();
    dm->q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    try {
        dm->q.Open();
        FAIL() << "a read ran with no attempt allowed";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isConnectionLost());
    }
    EXPECT_EQ(dm->Conta_tentativas, 1);
    EXPECT_FALSE(dm->SQLConnection1.Connected());
    dm->q.Open();
    EXPECT_EQ(dm->q.Fields(0).AsInteger(), 1);
    EXPECT_EQ(dm->Conta_tentativas, 0);
}

INSTANTIATE_FOR_BACKENDS(RecuperacaoReal);

} // namespace
