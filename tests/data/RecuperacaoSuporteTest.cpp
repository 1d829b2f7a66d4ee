// The support module on a connection that is lost under it: its recovery handlers, the
// repetition of the statement, and where the repetitions stop.

#include "data/UDMTB.h"
#include "fb/Error.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

using testing_support::Backend;
using testing_support::DatabaseTest;
using testing_support::ModuloDados;

namespace {

// Kills the attachments of the support module's two connections and follows what happens to the
// statement that meets the loss. SetUp points the settings of both support databases at one fresh
// file, fixes the clock and opens direto, a separate attachment that plants rows, reads results
// and does the killing. Each test then builds its TDMTB, which has SQLConnTB open from the start.
// One test lets recovery succeed and checks the log text of each connection; the other makes
// reconnection impossible and counts how often the handler is asked.
const QDateTime kAgora(QDate(2026, 12, 15), QTime(13, 45, 30));
// The text expected for a recovery at exactly kAgora; it can be compared whole because the clock
// is fixed.
const QString kLog = QStringLiteral("Última tentativa recuperação de conexão: 15/12/26 13:45:30");

class RecuperacaoSuporteTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // return the rest would run with no usable backend.
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>();
        // Both support databases on the backend under test; the module splits server and path.
        suporte = fresh(db::DatabaseKind::Support, QStringLiteral("programas"));
        // Splits at the first colon: "host:/dir/x.fdb" gives dois = 4, server "host" and path
        // "/dir/x.fdb". Other backends keep -1, so the server is empty and mid(0) keeps the whole
        // path, even one with a colon in it.
        const qsizetype dois = GetParam() == Backend::Server ? suporte.database.indexOf(QLatin1Char(':')) : -1;
        implantacao::define(implantacao::SuporteServidor, dois < 0 ? QString() : suporte.database.left(dois));
        implantacao::define(implantacao::SuporteBaseProgramas, suporte.database.mid(dois + 1));
        implantacao::define(implantacao::SuporteBaseMembros, suporte.database.mid(dois + 1));
        implantacao::define(implantacao::SuporteSenha, suporte.password);
        relogio::fixa(kAgora);
        direto.attach(suporte);
    }

    // Kills the connection's attachment from another one, as an administrator or a server
    // restart would.
    void derruba(ConexaoBanco &conexao)
    {
        ASSERT_TRUE(conexao.Connected());
        // current_connection names the attachment that runs the query, so it must be asked through
        // the connection about to be killed.
        const QVariant id = m->consulta(conexao.Conexao(), QStringLiteral("select current_connection from rdb$database")).rows[0][0].toInt();
        TFDQueryLegado q(&direto);
        q.setCommandtext(QStringLiteral("delete from mon$attachments where mon$attachment_id = ") + id.toString());
        // The victim's object is not told; it meets the loss at its next use.
        q.ExecSQL();
    }
    int linhas(const char *tabela)
    {
        // The table name goes straight into the SQL text, so pass only literals.
        return m->consulta(direto, QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).rows[0][0].toInt();
    }

    std::unique_ptr<ModuloDados> m;
    fb::ConnectionParams suporte;
    fb::Connection direto;
};

TEST_P(RecuperacaoSuporteTest, ALostConnectionIsRecoveredAndTheStatementLands)
{
    {
        TFDQueryLegado q(&direto);
        // The lookups below find this row with 42, through cotaalfa '000042'; numerodacota is 1.
        q.setCommandtext(QStringLiteral("insert into ass001 (numerodacota, cotaalfa, cic) values (1, '000042', '12.345.678/0001-90')"));
        q.ExecSQL();
    }
    TDMTB modulo;
    ASSERT_TRUE(modulo.SQLConnTB.Connected());
    derruba(modulo.SQLConnTB);
    modulo.EnviaErroQuintavera(QStringLiteral("relatório depois da queda"));
    EXPECT_EQ(m->consulta(direto, QStringLiteral("select cast(conteudo as varchar(100)) from mensagens")).rows.at(0)[0].toString(),
              QStringLiteral("relatório depois da queda"));
    EXPECT_EQ(modulo.Log_Banco_TB, kLog);
    // Each connection's handler writes its own log, so this one stays empty until SqlConnTB100 is
    // lost.
    EXPECT_TRUE(modulo.Log_Banco_100.isEmpty());

    // With false the number comes back as digits only, with true as stored. SqlConnTB100 must be
    // open after this call, as derruba requires.
    EXPECT_EQ(modulo.CNPJCliente_TB(42, false), QStringLiteral("12345678000190"));
    derruba(modulo.SqlConnTB100);
    // 13:45:30 plus 61 seconds is 13:46:31, which tells this recovery from the earlier one.
    relogio::fixa(kAgora.addSecs(61));
    EXPECT_EQ(modulo.CNPJCliente_TB(42, true), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(modulo.Log_Banco_100, QStringLiteral("Última tentativa recuperação de conexão: 15/12/26 13:46:31"));

    // A script repeated after the loss runs once, whole.
    derruba(modulo.SqlConnTB100);
    relogio::fixa(kAgora.addDays(1));
    EXPECT_TRUE(modulo.ExecutaSqlScript_geral(
        nullptr, {QStringLiteral("insert into ass001 (numerodacota) values (2);"), QStringLiteral("insert into ass001 (numerodacota) values (3);")},
        modulo.FDScriptTB100, false))
        << modulo.Ultimo_Erro_Script.toStdString();
    // One planted row and two from the script; anything kept from the interrupted run would raise
    // the count.
    EXPECT_EQ(linhas("ass001"), 3);
    EXPECT_EQ(modulo.Log_Banco_100, QStringLiteral("Última tentativa recuperação de conexão: 16/12/26 13:45:30"));
    EXPECT_EQ(modulo.Log_Banco_TB, kLog);
}

TEST_P(RecuperacaoSuporteTest, RepetitionsStopAndOtherAnswersGiveUp)
{
    TDMTB modulo;
    int perguntas = 0;
    AcaoRecuperacao resposta = AcaoRecuperacao::Repete;
    // Wraps the module's real handler: it still runs, but its answer is then overwritten with the
    // one the case wants.
    modulo.SQLConnTB.OnRecover = [&](ConexaoBanco &c, const fb::Error &e, AcaoRecuperacao &a) {
        ++perguntas;
        modulo.SQLConnTBRecover(c, e, a);
        a = resposta;
    };
    struct Caso {
        const char *nome;
        AcaoRecuperacao resposta;
        int perguntas;
    };
    const Caso casos[] = {
        {"a server that stays down", AcaoRecuperacao::Repete, ConexaoBanco::kLimiteRepeticoes},
        {"close and abort", AcaoRecuperacao::FechaEAborta, 1},
    };
    const QString servidor = modulo.SQLConnTB.Server;
    for (const Caso &c : casos) {
        // The order matters: reopen on the real server, kill that attachment, and only then switch
        // to the dead address, which affects new attachments alone.
        modulo.SQLConnTB.Server = servidor;
        modulo.SQLConnTB.Open();
        derruba(modulo.SQLConnTB);
        // Nothing listens there: every new attachment fails with a network error.
        modulo.SQLConnTB.Server = QStringLiteral("127.0.0.1/1");
        // Reset after the reopening, so only questions raised by the statement below are counted.
        perguntas = 0;
        resposta = c.resposta;
        EXPECT_THROW(modulo.EnviaErroQuintavera(QStringLiteral("x")), fb::Error) << c.nome;
        EXPECT_EQ(perguntas, c.perguntas) << c.nome;
        EXPECT_FALSE(modulo.SQLConnTB.Connected()) << c.nome;
    }
    // A connection that cannot be opened in the first place was never lost.
    perguntas = 0;
    EXPECT_THROW(modulo.EnviaErroQuintavera(QStringLiteral("x")), fb::Error);
    EXPECT_EQ(perguntas, 0);
    // None of the three failed sends left a row behind.
    EXPECT_EQ(linhas("mensagens"), 0);
}

} // namespace

INSTANTIATE_FOR_BACKENDS(RecuperacaoSuporteTest);
