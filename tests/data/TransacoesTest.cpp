// The write path: IniciaTransacao and ExecutaSqlCommit on real statements.

#include "common/Programa.h"
#include "data/Operador.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <QDir>
#include <QFile>

#include <functional>

using testing_support::Backend;
using testing_support::ModuloDados;

namespace {

// Runs each test on both back ends. The tests write through dm, while conta and logs read through
// another connection, so they see only what has been committed. Dialogs wait for nobody:
// m->dialogos gives the answers queued with responde and records each request in pedidos.
class TransacoesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        m = std::make_unique<ModuloDados>(GetParam());
        m->configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO=%1\r\n").arg(m->clube.database));
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas) << m->dialogos.textos().join('|').toStdString();
        // The data module writes its fallback files under relative names, so the tests move into
        // the program's own folder. pastaAntes is set only once SetUp has come this far; TearDown
        // takes an empty value as nothing to restore.
        pastaAntes = QDir::currentPath();
        QDir::setCurrent(m->programa.pasta.path());
        // Drops whatever start-up recorded, so that the tests can count dialogs from zero.
        m->dialogos.pedidos.clear();
    }
    void TearDown() override
    {
        if (!pastaAntes.isEmpty())
            QDir::setCurrent(pastaAntes);
    }

    // Sends one statement through the write path. nivel -1 continues the open group; 0 or more
    // starts a new one at that log level. IniciaTransacao has to come before the text is set,
    // because on finding a leftover group it empties dm->SQL.
    bool executa(const QString &sql, bool commit, int nivel = -1, const QString &form = QStringLiteral("FrmTeste"))
    {
        if (nivel >= 0)
            dm->IniciaTransacao(nivel);
        dm->SQL.setCommandtext(sql);
        return dm->ExecutaSqlCommit(true, commit, form, 0);
    }
    int conta(const QString &sql) { return m->consultaClube(sql).rows[0][0].toInt(); }
    // The tests read these columns by index, from 0 for LOG_ERRO to 7 for CodUsuario, so a new
    // column belongs at the end. Ordering by ID gives the order of writing. The casts hold 2000
    // characters; the test with a 40,000-character instruction reads the column without one.
    fb::ResultSet logs() { return m->consultaClube(QStringLiteral(
        "select LOG_ERRO, Programa, cast(Instrucao as varchar(2000)), cast(DescricaoErro as varchar(2000)), Formulario, IP, transacao, CodUsuario from log_SISTEMA order by ID")); }

    std::unique_ptr<ModuloDados> m;
    TDM *dm = nullptr;
    QString pastaAntes;
};

TEST_P(TransacoesTest, OpensSelectsAndReturningAndExecutesTheRest)
{
    EXPECT_TRUE(executa(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (1, 'Tênis')"), false, 9));
    EXPECT_FALSE(dm->SQL.Active());
    // Leading blanks must not hide the select: after it dm->SQL is open with a result, as it is
    // after an update with returning. The plain insert above leaves it closed.
    EXPECT_TRUE(executa(QStringLiteral("   select DESCRICAO from EVENTOS where CODIGO = 1"), false));
    ASSERT_TRUE(dm->SQL.Active());
    EXPECT_EQ(dm->SQL.Fields(0).AsString(), QStringLiteral("Tênis"));
    EXPECT_TRUE(executa(QStringLiteral("update EVENTOS set DESCRICAO = 'Areia' where CODIGO = 1 returning DESCRICAO, CODIGO"), false));
    ASSERT_TRUE(dm->SQL.Active());
    EXPECT_EQ(dm->SQL.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("Areia"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS")), 0); // not committed yet
    // First argument false, second true: runs no statement and only commits the group.
    EXPECT_TRUE(dm->ExecutaSqlCommit(false, true, QString(), 0));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS where DESCRICAO = 'Areia'")), 1);
}

TEST_P(TransacoesTest, LogLevelsDecideTheAuditRows)
{
    const QString caminho = programa::caminhoCompleto();
    // Levels 0 and 1 write no row for a success. They differ on failure, where the tests below
    // find a row at level 1 and none at level 0.
    executa(QStringLiteral("insert into EVENTOS (CODIGO) values (1)"), true, 0);
    EXPECT_EQ(logs().rows.size(), 0u);
    executa(QStringLiteral("insert into EVENTOS (CODIGO) values (2)"), true, 1);
    EXPECT_EQ(logs().rows.size(), 0u);

    // Level 9: three statements; their success rows go with the group and land with its commit.
    dm->IniciaTransacao(9);
    for (int i = 3; i <= 5; ++i) {
        dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (%1, 'Olá! Fila')").arg(i));
        EXPECT_TRUE(dm->ExecutaSqlCommit(true, false, QStringLiteral("FrmFilaEventos"), 0));
    }
    EXPECT_EQ(logs().rows.size(), 0u);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS where CODIGO >= 3")), 0);
    EXPECT_TRUE(dm->ExecutaSqlCommit(false, true, QStringLiteral("FrmFilaEventos"), 0));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS where CODIGO >= 3")), 3);
    const fb::ResultSet r = logs();
    ASSERT_EQ(r.rows.size(), 3u); // the commit call logs nothing
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("F"));
    // Success rows keep the first 30 characters of the program path; the failure row in the next
    // test keeps it whole.
    EXPECT_EQ(r.rows[0][1].toString(), caminho.left(30));
    EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (3, 'Olá! Fila')"));
    EXPECT_TRUE(r.rows[0][3].isNull());
    EXPECT_EQ(r.rows[0][4].toString(), QStringLiteral("FrmFilaEventos"));
    EXPECT_EQ(r.rows[0][5].toString(), dm->IP_Capturado);
    EXPECT_EQ(r.rows[0][6].toInt(), 0);
    EXPECT_EQ(dm->Nivel_Log, 9);
}

TEST_P(TransacoesTest, StatementErrorRollsBackLogsReportsAndEndsTheProgram)
{
    const QString caminho = programa::caminhoCompleto();
    // Answers are queued before the error happens and are used in the order the boxes appear.
    m->dialogos.responde(dialogos::Botao::Ok);  // the error box
    m->dialogos.responde(dialogos::Botao::Sim); // send the report
    // The group inserts code 1 twice. The second insert breaks the key, so the first is undone as
    // well. At level 1 the earlier success leaves no audit row, which is why a single row, the
    // failure, is expected.
    dm->IniciaTransacao(1);
    dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
    EXPECT_TRUE(dm->ExecutaSqlCommit(true, false, QString(), 0));
    dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO) values (1)")); // duplicate key
    EXPECT_FALSE(dm->ExecutaSqlCommit(true, false, QStringLiteral("FrmFilaEventos"), 0));
    EXPECT_TRUE(aplicacao::terminoSolicitado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS")), 0); // the whole group was rolled back

    ASSERT_GE(m->dialogos.pedidos.size(), 2);
    EXPECT_EQ(m->dialogos.pedidos[0].tipo, dialogos::Tipo::Informacao);
    EXPECT_TRUE(m->dialogos.pedidos[0].texto.startsWith(QStringLiteral("Erro ao executar SQL\r")));
    EXPECT_TRUE(m->dialogos.pedidos[0].texto.contains(QStringLiteral("PRIMARY")) ||
                m->dialogos.pedidos[0].texto.contains(QStringLiteral("unique")))
        << m->dialogos.pedidos[0].texto.toStdString();
    EXPECT_EQ(m->dialogos.pedidos[1].texto, QStringLiteral("Deseja enviar este erro diretamente para a Quinta Vera?"));
    EXPECT_EQ(m->dialogos.pedidos[1].botoes, (QList<dialogos::Botao>{dialogos::Botao::Sim, dialogos::Botao::Nao}));

    const fb::ResultSet r = logs();
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("T"));
    EXPECT_EQ(r.rows[0][1].toString(), caminho);
    EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
    // The audit row, the dialog and TextoUltimaFalhaEscrita carry the same error text: the dialog
    // adds a heading before it, and the support message puts the statement in front.
    EXPECT_EQ(QStringLiteral("Erro ao executar SQL\r") + r.rows[0][3].toString(), m->dialogos.pedidos[0].texto);
    EXPECT_EQ(r.rows[0][4].toString(), QStringLiteral("FrmFilaEventos"));
    EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Instrucao);
    EXPECT_EQ(dm->TextoUltimaFalhaEscrita, r.rows[0][3].toString());

    fb::Connection suporte;
    suporte.attach(m->suporte);
    const fb::ResultSet relato = m->consulta(suporte, QStringLiteral(
        "select CODCLIENTE, tipo, DESTINATARIO, cast(CONTEUDO as varchar(3000)), OPERADOR from MENSAGENS"));
    ASSERT_EQ(relato.rows.size(), 1u);
    EXPECT_EQ(relato.rows[0][0].toInt(), 1);
    EXPECT_EQ(relato.rows[0][1].toInt(), 9);
    EXPECT_EQ(relato.rows[0][2].toString(), QStringLiteral("11987654321"));
    EXPECT_EQ(relato.rows[0][3].toString(), QStringLiteral("ErroSQL -> insert into EVENTOS (CODIGO) values (1)\r\n") + r.rows[0][3].toString());

    // The rest of the group does not run against a missing transaction.
    const int caixas = m->dialogos.pedidos.size();
    dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO) values (2)"));
    EXPECT_FALSE(dm->ExecutaSqlCommit(true, false, QString(), 0));
    EXPECT_FALSE(dm->ExecutaSqlCommit(false, true, QString(), 0));
    EXPECT_EQ(m->dialogos.pedidos.size(), caixas);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS")), 0);
    EXPECT_EQ(logs().rows.size(), 1u);
}

TEST_P(TransacoesTest, SingleCallErrorAtLevelZeroLogsNothingAndSaysChangesWereUndone)
{
    m->dialogos.responde(dialogos::Botao::Ok);
    m->dialogos.responde(dialogos::Botao::Nao);
    EXPECT_FALSE(executa(QStringLiteral("insert into TABELA_QUE_NAO_EXISTE values (1)"), true, 0));
    EXPECT_EQ(logs().rows.size(), 0u);
    QStringList textos = m->dialogos.textos();
    // The error box, the question about the report, then the message that the changes were undone;
    // only the first two had answers queued.
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(textos[2], QStringLiteral("Não foi possível aplicar as modificações no Banco de dados.\r\nOperações foram desfeitas."));
    // Level 0 held for that group only: once it has ended, the level is back at 9.
    EXPECT_EQ(dm->Nivel_Log, 9);
}

TEST_P(TransacoesTest, FailedLoggingLeavesTheStatementInAFile)
{
    // Without log_SISTEMA the failure row cannot be written. The drop runs at level 0 because a
    // success row for it would have to go into the very table it removes.
    executa(QStringLiteral("drop table log_SISTEMA"), true, 0);
    // The file name takes the fixed clock as year to second: 15 December 2026, 10:20:30 becomes
    // 20261215102030.
    relogio::fixa(QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
    m->dialogos.responde(dialogos::Botao::Ok);
    m->dialogos.responde(dialogos::Botao::Nao);
    EXPECT_FALSE(executa(QStringLiteral("insert into EVENTOS (CODIGO) values ('x')"), false, 9));
    QFile arquivo(QStringLiteral("erro_sql_20261215102030.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << "no erro_sql_ file";
    EXPECT_TRUE(arquivo.readAll().contains("insert into EVENTOS (CODIGO) values ('x')"));
}

TEST_P(TransacoesTest, LeftoverTransactionIsReportedAndRolledBack)
{
    executa(QStringLiteral("insert into EVENTOS (CODIGO) values (1)"), false, 9);
    // The insert above was left uncommitted, so this call finds a group still open. It reports
    // that, saves the last statement to a file, rolls back, empties dm->SQL and then starts the
    // new group.
    dm->IniciaTransacao(9);
    EXPECT_EQ(m->dialogos.textos(), QStringList{QStringLiteral("Erro de consistência.")});
    QFile arquivo(QStringLiteral("ultimo_sql_executado.sql"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("insert into EVENTOS (CODIGO) values (1)\n"));
    EXPECT_TRUE(dm->SQL.commandtext().isEmpty());
    EXPECT_TRUE(dm->FDTransaction1->active());
    // Commits the new group, which is empty. The count stays 0, so the leftover insert was not
    // carried into it.
    dm->ExecutaSqlCommit(false, true, QString(), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS")), 0);

    fb::Connection suporte;
    suporte.attach(m->suporte);
    const fb::ResultSet relato = m->consulta(suporte, QStringLiteral("select cast(CONTEUDO as varchar(200)) from MENSAGENS"));
    ASSERT_EQ(relato.rows.size(), 1u);
    EXPECT_EQ(relato.rows[0][0].toString(), QStringLiteral("Erro transacao estava aberta (realizado rollback)"));

    // An empty buffer is rolled back silently.
    m->dialogos.pedidos.clear();
    dm->IniciaTransacao(0);
    // The call before this one opened a group and dm->SQL is still empty, so there is no statement
    // to report as lost.
    dm->IniciaTransacao(0);
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

TEST_P(TransacoesTest, CommitErrorIsToldReportedAndReturnsFalse)
{
    executa(QStringLiteral("insert into EVENTOS (CODIGO) values (1)"), false, 0);
    // The connection is cut between the statement and the commit.
    const int minha = m->consulta(dm->SQLConnection1.Conexao(), QStringLiteral("select current_connection from rdb$database")).rows[0][0].toInt();
    // minha was read through the module's own connection, so it identifies that one. Deleting its
    // row in mon$attachments from another connection makes Firebird end it, and the commit then
    // fails.
    TFDQueryLegado corta(&m->clubeDireto());
    corta.setCommandtext(QStringLiteral("delete from mon$attachments where mon$attachment_id = %1").arg(minha));
    corta.ExecSQL();
    EXPECT_FALSE(dm->ExecutaSqlCommit(false, true, QString(), 0));
    ASSERT_EQ(m->dialogos.pedidos.size(), 1);
    EXPECT_TRUE(m->dialogos.pedidos[0].texto.startsWith(QStringLiteral("\rErro ao executar COMMIT\r")));
    EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Commit);
    EXPECT_FALSE(dm->TextoUltimaFalhaEscrita.isEmpty());
    // "COMMIT\r" is 7 characters long, so starting 7 after its position leaves just the database's
    // error text.
    EXPECT_EQ(m->dialogos.pedidos[0].texto.mid(m->dialogos.pedidos[0].texto.indexOf(QLatin1String("COMMIT\r")) + 7),
              dm->TextoUltimaFalhaEscrita);
    EXPECT_FALSE(dm->FDTransaction1->active());
    // A statement error asks the program to end; a failed commit does not.
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS")), 0);
    fb::Connection suporte;
    suporte.attach(m->suporte);
    EXPECT_EQ(m->consulta(suporte, QStringLiteral("select cast(CONTEUDO as varchar(200)) from MENSAGENS")).rows.at(0)[0].toString(),
              QStringLiteral("Erro ao executar commit"));
}

TEST_P(TransacoesTest, UndeliverableReportDoesNotHideTheError)
{
    implantacao::define(implantacao::SuporteBaseProgramas, QStringLiteral("/nao/existe/suporte.fdb"));
    m->dialogos.responde(dialogos::Botao::Ok);
    m->dialogos.responde(dialogos::Botao::Sim);
    EXPECT_FALSE(executa(QStringLiteral("insert into EVENTOS (CODIGO) values ('x')"), true, 9));
    const QList<dialogos::Pedido> &p = m->dialogos.pedidos;
    // The original error must still come first, and the program is asked to end even though
    // sending the report failed.
    ASSERT_GE(p.size(), 3);
    EXPECT_TRUE(p[0].texto.startsWith(QStringLiteral("Erro ao executar SQL\r")));
    EXPECT_EQ(p[1].tipo, dialogos::Tipo::Confirmacao);
    EXPECT_EQ(p[2].tipo, dialogos::Tipo::Erro); // the report's own failure, after the original error
    EXPECT_TRUE(aplicacao::terminoSolicitado());
}

// A row another station holds past the wait is a conflict: the group is undone, the operator
// is told once in the conflict message (unless the caller tells it), and the outcome says so.
TEST_P(TransacoesTest, ARowHeldElsewhereIsAConflictWithItsOutcome)
{
    executa(QStringLiteral("insert into EVENTOS (CODIGO) values (1)"), true, 9);
    fb::Transaction outra(m->clubeDireto());
    outra.start();
    TFDQueryLegado trava(&m->clubeDireto(), &outra);
    // Setting the column to the value it already has is enough to hold the row, because Firebird
    // writes a new record version for it. The row stays held until outra ends.
    trava.setCommandtext(QStringLiteral("update EVENTOS set CODIGO = 1 where CODIGO = 1"));
    trava.ExecSQL();
    dm->FDTransaction1->setLockTimeout(1);
    m->dialogos.pedidos.clear();

    EXPECT_FALSE(executa(QStringLiteral("update EVENTOS set CODIGO = 2 where CODIGO = 1"), true, 9));
    EXPECT_TRUE(dm->ConflitoNaEscrita);
    EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Conflito);
    EXPECT_FALSE(dm->TextoUltimaFalhaEscrita.isEmpty());
    EXPECT_EQ(m->dialogos.textos(), QStringList{TDM::kMensagemConflito});
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    outra.rollback();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS where CODIGO = 1")), 1);
}

// A group that is rolled back keeps, in the audit trail, the success rows of the statements it
// ran, in order, then its failure row when it has one: support reads what was attempted.
TEST_P(TransacoesTest, ARolledBackGroupKeepsItsSuccessRowsInOrder)
{
    struct Caso {
        const char *nome;
        std::function<void()> termina; // ends the group after its two statements
        QStringList esperado;          // LOG_ERRO of the rows, in order
    };
    // F marks a success row and T a failure row. A statement error adds its T after the two F
    // rows; a conflict and a failed commit add none. Whether the group is committed or undone, its
    // two F rows stay.
    const QList<Caso> casos = {
        {"statement error", [&] {
             m->dialogos.responde(dialogos::Botao::Ok);
             m->dialogos.responde(dialogos::Botao::Nao);
             dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO) values (1)")); // duplicate key
             EXPECT_FALSE(dm->ExecutaSqlCommit(true, false, QStringLiteral("FrmFalha"), 0));
         }, {"F", "F", "T"}},
        {"undone on purpose", [&] { dm->DesfazTransacao(); }, {"F", "F"}},
        {"leftover group rolled back by the next", [&] { dm->IniciaTransacao(0); dm->DesfazTransacao(); }, {"F", "F"}},
        {"committed", [&] { EXPECT_TRUE(dm->ExecutaSqlCommit(false, true, QString(), 0)); }, {"F", "F"}},
        {"conflict", [&] {
             // Row 99 is inserted and committed by the other connection, then updated there
             // without a commit, so the group's own update has to wait and ends in a conflict.
             TFDQueryLegado insere(&m->clubeDireto());
             insere.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO) values (99)"));
             insere.ExecSQL();
             fb::Transaction outra(m->clubeDireto());
             outra.start();
             TFDQueryLegado trava(&m->clubeDireto(), &outra);
             trava.setCommandtext(QStringLiteral("update EVENTOS set DESCRICAO = 'outra' where CODIGO = 99"));
             trava.ExecSQL();
             dm->FDTransaction1->setLockTimeout(1);
             dm->SQL.setCommandtext(QStringLiteral("update EVENTOS set DESCRICAO = 'esta' where CODIGO = 99"));
             EXPECT_FALSE(dm->ExecutaSqlCommit(true, false, QStringLiteral("FrmFalha"), 0));
             EXPECT_TRUE(dm->ConflitoNaEscrita);
             outra.rollback();
             // The cases share one dm, so the normal wait is put back before the next one runs.
             dm->FDTransaction1->setLockTimeout(dm->EsperaBloqueio);
         }, {"F", "F"}},
        {"failed commit", [&] {
             // The connection that ran the group is gone by the time it commits, so its
             // transaction cannot have saved the two success rows; they must reach the table all
             // the same.
             const int minha = m->consulta(dm->SQLConnection1.Conexao(), QStringLiteral("select current_connection from rdb$database")).rows[0][0].toInt();
             TFDQueryLegado corta(&m->clubeDireto());
             corta.setCommandtext(QStringLiteral("delete from mon$attachments where mon$attachment_id = %1").arg(minha));
             corta.ExecSQL();
             EXPECT_FALSE(dm->ExecutaSqlCommit(false, true, QString(), 0));
             EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Commit);
         }, {"F", "F"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both deletes run at level 0, so they add no audit rows to the table that has just been
        // emptied.
        executa(QStringLiteral("delete from log_SISTEMA"), true, 0);
        executa(QStringLiteral("delete from EVENTOS"), true, 0);
        dm->IniciaTransacao(9);
        for (int codigo : {1, 2}) {
            dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO) values (%1)").arg(codigo));
            ASSERT_TRUE(dm->ExecutaSqlCommit(true, false, QStringLiteral("FrmGrupo"), 0));
        }
        caso.termina();
        const fb::ResultSet r = logs();
        QStringList tipos;
        for (const auto &linha : r.rows)
            tipos << linha[0].toString();
        EXPECT_EQ(tipos, caso.esperado);
        ASSERT_GE(r.rows.size(), 2u);
        EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
        EXPECT_EQ(r.rows[1][2].toString(), QStringLiteral("insert into EVENTOS (CODIGO) values (2)"));
        EXPECT_EQ(r.rows[1][4].toString(), QStringLiteral("FrmGrupo"));
        // The third row appears only after a statement error and carries the form of the failing
        // call, not that of the group's earlier statements.
        if (r.rows.size() == 3) {
            EXPECT_EQ(r.rows[2][4].toString(), QStringLiteral("FrmFalha"));
        }
        // The statement error asked the program to end; the request is dropped here so that it
        // does not reach the next case.
        aplicacao::esqueceTermino();
    }
}

// The success rows of a group are written together just before its commit, in a statement
// or a few, and are the rows one insert per statement wrote: same values, same order. A row
// its own insert could not write (a form name longer than its column) is left out alone.
TEST_P(TransacoesTest, AGroupsSuccessRowsAreWrittenTogetherWithItsCommit)
{
    // gravada false marks a row the log table cannot take: its statement still runs, but no audit
    // row is expected for it.
    struct Linha {
        QString instrucao;
        QString formulario;
        bool gravada = true;
    };
    fb::Connection &conexao = dm->SQLConnection1.Conexao();
    int codigo = 0;
    QList<Linha> esperadas;
    // Runs the group; returns the statements its commit executed.
    const auto grupo = [&](const QList<Linha> &linhas) -> quint64 {
        // The counter covers the statements run on this connection. With 45 lines it must have
        // grown by exactly 45 before the commit; what it grows by after that is the commit's own
        // work, which the lambda returns.
        const quint64 antes = conexao.executedStatements();
        dm->IniciaTransacao(9);
        for (const Linha &l : linhas) {
            dm->SQL.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (%1, 'x')").arg(++codigo));
            // This text is stored in the audit row in place of the executed one, so the test can
            // log texts that were never run.
            dm->InstrucaoDoLog = l.instrucao;
            EXPECT_TRUE(dm->ExecutaSqlCommit(true, false, l.formulario, 0));
            if (l.gravada)
                esperadas.append(l);
        }
        EXPECT_EQ(conexao.executedStatements() - antes, quint64(linhas.size())); // no row written yet
        EXPECT_TRUE(dm->ExecutaSqlCommit(false, true, QString(), 0));
        return conexao.executedStatements() - antes - quint64(linhas.size());
    };

    QList<Linha> muitas;
    // %1 stands twice in the text and arg fills both. The forms go FrmFila1, FrmFila2, FrmFila0 in
    // turn, so a row paired with its neighbour's form shows up in the comparison below.
    for (int i = 1; i <= 45; ++i)
        muitas.append({QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (%1, 'Ação nº %1')").arg(i),
                       QStringLiteral("FrmFila%1").arg(i % 3)});
    // Longer than a text parameter may be: it goes as a blob.
    muitas[7].instrucao = QStringLiteral("-- ") + QString(40000, QLatin1Char('x')) + QStringLiteral(" çã");
    muitas[31].formulario = QString();
    const quint64 blocos = grupo(muitas);
    // One or two statements for 45 rows; one insert per row would give 45 here.
    EXPECT_GE(blocos, 1u);
    EXPECT_LE(blocos, 2u);
    // The block that cannot take a row is tried again row by row.
    EXPECT_EQ(grupo({{QStringLiteral("antes"), QStringLiteral("FrmA")},
                     {QStringLiteral("longo demais"), QString(150, QLatin1Char('F')), false},
                     {QStringLiteral("depois"), QStringLiteral("FrmB")}}),
              1u + 3u);

    const fb::ResultSet r = m->consultaClube(
        QStringLiteral("select LOG_ERRO, Programa, IP, Instrucao, Formulario, CodUsuario, transacao, DescricaoErro from log_SISTEMA order by ID"));
    // 45 rows from the first group and 2 from the second make 47.
    ASSERT_EQ(r.rows.size(), size_t(esperadas.size()));
    for (int i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &linha = r.rows[size_t(i)];
        EXPECT_EQ(linha[0].toString(), QStringLiteral("F"));
        EXPECT_EQ(linha[1].toString(), programa::caminhoCompleto().left(30));
        EXPECT_EQ(linha[2].toString(), dm->IP_Capturado);
        EXPECT_EQ(linha[3].toString(), esperadas[i].instrucao);
        EXPECT_EQ(linha[4].toString(), esperadas[i].formulario);
        EXPECT_EQ(linha[5].toInt(), CodUsuario);
        EXPECT_EQ(linha[6].toInt(), 0);
        EXPECT_TRUE(linha[7].isNull());
    }
    // codigo counted each insert, 45 + 3 = 48: the event whose audit row could not be stored is
    // committed like the others.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from EVENTOS")), codigo);
}

// Data shows nothing itself: without the program's operator hooks a statement error still
// rolls back, logs and ends the group, with the outcome and text for the caller, but no
// dialog appears and the program's own termination request is left alone.
TEST_P(TransacoesTest, WithoutOperatorHooksTheErrorIsReportedNotShown)
{
    const operador::Ganchos doPrograma = operador::instalados();
    operador::instala({});
    const bool executou = executa(QStringLiteral("insert into TABELA_QUE_NAO_EXISTE values (1)"), true, 9);
    // Read before the program's hooks go back, because the answer depends on which hooks are
    // installed: it is true here and false again after the restore.
    const bool terminoDoOperador = operador::TerminoSolicitado();
    // Restored ahead of the checks: a failed ASSERT returns at once and would leave the following
    // tests without hooks.
    operador::instala(doPrograma);
    EXPECT_FALSE(executou);
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty()) << m->dialogos.textos().join('|').toStdString();
    EXPECT_TRUE(terminoDoOperador);
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_FALSE(operador::TerminoSolicitado()); // the program's hooks answer again
    EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Instrucao);
    EXPECT_TRUE(dm->TextoUltimaFalhaEscrita.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")))
        << dm->TextoUltimaFalhaEscrita.toStdString();
    const fb::ResultSet r = logs();
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][3].toString(), dm->TextoUltimaFalhaEscrita);
    EXPECT_FALSE(dm->FDTransaction1->active());

    // The next group starts clean.
    EXPECT_TRUE(executa(QStringLiteral("insert into EVENTOS (CODIGO) values (3)"), true, 9));
    // Outcome and text belong to the latest group: a successful one leaves nothing of the failure
    // before it.
    EXPECT_EQ(dm->UltimaFalhaEscrita, TDM::FalhaEscrita::Nenhuma);
    EXPECT_TRUE(dm->TextoUltimaFalhaEscrita.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, TransacoesTest,
                         ::testing::Values(Backend::Embedded, Backend::Server), testing_support::backendParamName);

} // namespace
