// The log-in register and the data module's scripts, on real databases.

#include "common/ui/PainelMensagem.h"
#include "common/Sistema.h"
#include "data/RegistroLogin.h"
#include "support/ModuloDados.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Exercises the log-in register and the script runner on a real club database, reading results
// back mostly through conta, which returns the first column of the first row as a number. The
// register test opens a row with IniciaLog and closes it with FechaLog, the two being linked by
// the global CodigoLogin. The script tests share a fixture that starts the module and collects the
// panel's texts. They use both forms of ExecutaSqlScript: one runs the list prepared by
// CriaLista_FDSCRIPT and returns a bool, the other runs a file and returns an error text, empty on
// success.
int conta(ModuloDados &m, const QString &sql) { return m.consultaClube(sql).rows[0][0].toInt(); }

TEST(RegistroLogin, AStartOpensItsRowAndClosesOnlyThisComputersStaleOnes)
{
    ModuloDados m;
    m.configuraPadrao();
    TDM &dm = m.inicia();
    ASSERT_TRUE(dm.Configuracoes_realizadas);
    // The module's own name for this computer, stored in host; it decides which open rows count as
    // stale.
    const QString aqui = dm.IdentificacaoEstacaoTrabalho;
    // A run of this computer left open, and one of another computer.
    for (const char *sql : {"insert into logados (Codigo, host, inicio, situacao) values (-1, '%1', current_date, 'L')",
                            "insert into logados (Codigo, host, inicio, situacao) values (-2, 'OUTRO', current_date, 'L')"}) {
        // Planted through the direct connection, outside the module. The second text has no %1, so
        // arg() leaves it as it is and the host stays 'OUTRO'.
        TFDQueryLegado q(&m.clubeDireto());
        q.setCommandtext(QString::fromLatin1(sql).arg(aqui));
        q.ExecSQL();
    }

    dm.IniciaLog();
    // Fatal when empty, because the code is pasted into the queries that follow.
    ASSERT_FALSE(CodigoLogin.isEmpty());
    const fb::ResultSet r = m.consultaClube(QStringLiteral(
        "select ip, usuario, aplicativo, inicio, horaini, situacao, host, fim from logados where codigo = %1").arg(CodigoLogin));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), IPLocal());
    // Holds for null as well as empty text, since Qt compares the two as equal.
    EXPECT_EQ(r.rows[0][1].toString(), QString());
    EXPECT_TRUE(r.rows[0][2].toString().startsWith(QStringLiteral("*"))) << r.rows[0][2].toString().toStdString();
    // Together with the check above, the column has the form "*...* 1.0.0".
    EXPECT_TRUE(r.rows[0][2].toString().endsWith(QStringLiteral("* ") + VersaoDoPrograma()));
    EXPECT_EQ(r.rows[0][3].toDate(), QDate::currentDate());
    EXPECT_EQ(r.rows[0][5].toString(), QStringLiteral("L"));
    EXPECT_EQ(r.rows[0][6].toString(), aqui);
    EXPECT_TRUE(r.rows[0][7].isNull());
    EXPECT_EQ(conta(m, QStringLiteral("select count(*) from logados where codigo = -1 and situacao = 'F' and fim = current_date "
                                      "and horafim is not null")), 1);
    // Same state and date as the row just closed; only the host differs, and that keeps it open.
    EXPECT_EQ(conta(m, QStringLiteral("select count(*) from logados where codigo = -2 and situacao = 'L' and fim is null")), 1);

    // CodigoLogin keeps its value after the closing, so the next query can still find the row.
    dm.FechaLog();
    EXPECT_EQ(conta(m, QStringLiteral("select count(*) from logados where codigo = %1 and situacao = 'F' and fim is not null")
                           .arg(CodigoLogin)), 1);
    EXPECT_EQ(VersaoDoPrograma(), QStringLiteral("1.0.0"));
    // The global outlives this test; left set, it would leak into later ones in the same process.
    CodigoLogin.clear();
}

class ScriptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.configuraPadrao();
        dm = &m.inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        // Installed after inicia(), so painel receives nothing from start-up.
        ObservaPainelMensagem([this](const QString &t) { painel << t; });
    }
    // The observer holds this fixture's address, and painel is destroyed before m, so it must be
    // removed before either goes.
    void TearDown() override { ObservaPainelMensagem({}); }
    ModuloDados m;
    TDM *dm = nullptr;
    QStringList painel;
};

TEST_F(ScriptsTest, ABatchRunsAsOneUnitWithItsProgressOnTheCallersPanel)
{
    QWidget formulario;
    // Script is a null pointer without a list, and each run uses its list up, so this call is
    // needed before every batch.
    dm->CriaLista_FDSCRIPT();
    // arg() fills in both places, and the doubled apostrophes become single ones: for 7 the stored
    // text is Local '7'.
    for (int i = 1; i <= 200; ++i)
        dm->Script->append(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (%1, 'Local ''%1''', 'T');").arg(i));
    EXPECT_TRUE(dm->ExecutaSqlScript(&formulario));
    EXPECT_EQ(conta(m, QStringLiteral("select count(*) from EVENTOS")), 200);
    EXPECT_EQ(conta(m, QStringLiteral("select count(*) from EVENTOS where DESCRICAO = 'Local ''7'''")), 1);
    EXPECT_TRUE(painel.contains(QStringLiteral("Aguarde, ...............")));
    // 100 of 200 is 50 percent, padded with zeros to three digits before the point.
    EXPECT_TRUE(painel.contains(QStringLiteral("100/200  > 050.00%"))) << painel.mid(0, 5).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(painel.contains(QStringLiteral("200/200  > 100.00%")));
    EXPECT_EQ(dm->Script, nullptr); // consumed by the run
    EXPECT_TRUE(dm->QryPadrao.Active());
    EXPECT_TRUE(m.dialogos.pedidos.isEmpty());
}

TEST_F(ScriptsTest, AFailingStatementLeavesTheDatabaseAsItWas)
{
    // The third statement fails; the first two are undone with it.
    dm->CriaLista_FDSCRIPT();
    *dm->Script << QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (1, 'a');")
                << QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (2, 'b');")
                << QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (1, 'repetido');")
                << QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (4, 'd');");
    // The third statement repeats CODIGO 1. A count of 0 afterwards shows that the two good
    // inserts before it were undone and the fourth left nothing.
    EXPECT_FALSE(dm->ExecutaSqlScript(nullptr));
    EXPECT_EQ(conta(m, QStringLiteral("select count(*) from EVENTOS")), 0);
    ASSERT_EQ(m.dialogos.pedidos.size(), 1);
    EXPECT_TRUE(m.dialogos.pedidos[0].texto.contains(QStringLiteral("Erro ao realizar o registro no banco de dados. Erro SQL")));
}

TEST_F(ScriptsTest, AScriptFileRunsWithItsTerminatorsAndProcedures)
{
    // A file in the club's code page, with SET TERM around a procedure that later statements use.
    const QString nome = m.programa.pasta.path() + QStringLiteral("/script.sql");
    QFile arquivo(nome);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The byte E7 is ç in the code page; the literal is split after it because the following "a"
    // would be read as another hex digit. Semicolons stand inside the procedure body, the comment
    // and the quoted text, none of which may end a statement there.
    arquivo.write(QByteArray("create generator gen_teste;\r\n"
                             "SET TERM ^ ;\r\n"
                             "create procedure poe_local (c integer) as begin\r\n"
                             "  insert into EVENTOS (CODIGO, DESCRICAO) values (:c, 'Pra\xe7" "a; central');\r\n"
                             "end^\r\n"
                             "SET TERM ; ^\r\n"
                             "/* a comment; with a terminator */\r\n"
                             "execute procedure poe_local(gen_id(gen_teste, 5));\r\n"));
    // Closed first, so that all bytes are on disk when the module reads the file.
    arquivo.close();
    EXPECT_EQ(dm->ExecutaSqlScript(nome, 10, nullptr, QStringLiteral("TMP")), QString());
    const fb::ResultSet r = m.consultaClube(QStringLiteral("select CODIGO, DESCRICAO from EVENTOS"));
    ASSERT_EQ(r.rows.size(), 1u);
    // A new generator starts at 0, so gen_id with a step of 5 gives 5; the single row shows the
    // procedure ran once.
    EXPECT_EQ(r.rows[0][0].toInt(), 5);
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("Praça; central"));
}

} // namespace
