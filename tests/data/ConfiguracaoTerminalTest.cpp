// The per-terminal configuration table on real databases, and the names it refuses.

#include "common/Erros.h"
#include "common/ui/Aplicacao.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Runs each test once per database backend, as the station "CAIXA 1". LeConfBD and GravaConfBD
// keep one row per station, found by the IP column, and one column per key, so the tests inspect
// both the rows and the table's own structure.
class ConfiguracaoTerminal : public testing_support::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the program is started.
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>(GetParam());
        m->configuraPadrao();
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        // The station name identifies the row in the configuration tables, so it must be set
        // before the first LeConfBD or GravaConfBD.
        GravaConfCPU(QStringLiteral("Identificacao"), QStringLiteral("CAIXA 1"), QStringLiteral("tb_pdv"), true);
        ASSERT_EQ(IdentificacaoEstacao(), QStringLiteral("CAIXA 1"));
        // Both tables begin with the IP column alone; the other columns have to be created by the
        // code under test. conf_outra also starts without rows.
        for (const char *sql : {"create table conf_terminal (IP varchar(40))", "create table conf_outra (IP varchar(40))"})
            executa(QString::fromLatin1(sql));
        executa(QStringLiteral("insert into conf_terminal (IP) values ('CAIXA 2')"));
    }
    void TearDown() override { m.reset(); }

    // Runs one statement in a transaction of its own and commits it, so that the program's
    // separate connection can see the result.
    void executa(const QString &sql)
    {
        fb::Transaction t(m->clubeDireto());
        m->clubeDireto().executeImmediate(t, sql);
        t.commit();
    }
    fb::ResultSet linhas(const QString &sql) { return m->consultaClube(sql); }

    std::unique_ptr<ModuloDados> m;
    TDM *dm = nullptr;
};

TEST_P(ConfiguracaoTerminal, AFirstReadAddsTheTerminalsRowAndStoresTheDefault)
{
    // The key becomes a column name with its blank replaced by an underscore: "Porta Impressora"
    // is stored in PORTA_IMPRESSORA.
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Porta Impressora"), QStringLiteral("COM1")),
              QStringLiteral("COM1"));
    const fb::ResultSet r = linhas(QStringLiteral("select IP, PORTA_IMPRESSORA from conf_terminal order by IP"));
    // One row was inserted by SetUp and the other is added by the read. Ordering by IP puts "CAIXA
    // 1" first.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("CAIXA 1"));
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("COM1"));
    EXPECT_TRUE(r.rows[1][1].isNull()); // another terminal's row is left alone

    // Stored: a later default does not replace it; an empty key without default stays empty.
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Porta Impressora"), QStringLiteral("COM9")),
              QStringLiteral("COM1"));
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Nada"), QStringLiteral("  ")), QString());
    // The two columns are IP and PORTA_IMPRESSORA, so reading "Nada" with a blank default created
    // none. The catalogue holds unquoted names in upper case, hence CONF_TERMINAL.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = 'CONF_TERMINAL'"))
                  .rows[0][0].toInt(), 2);
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_P(ConfiguracaoTerminal, ANewKeyWrittenTwiceInOneRunAddsItsColumnOnce)
{
    dm->GravaConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Gaveta"), QStringLiteral("A"));
    // The second write must find the column made by the first instead of adding it again. The
    // apostrophe and the accent show that the value reaches the table unchanged.
    dm->GravaConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Gaveta"), QStringLiteral("D'ÁVILA"));
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty()) << m->dialogos.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Gaveta"), QString()), QStringLiteral("D'ÁVILA"));
    EXPECT_EQ(linhas(QStringLiteral("select GAVETA from conf_terminal where IP = 'CAIXA 1'")).rows[0][0].toString(),
              QStringLiteral("D'ÁVILA"));
}

TEST_P(ConfiguracaoTerminal, EachTableKeepsItsOwnRow)
{
    // Written before any read: the row is added first, so the value is not lost.
    dm->GravaConfBD(QStringLiteral("conf_outra"), QStringLiteral("Chave"), QStringLiteral("1"));
    // The same key in the other table must come back empty, so a value cannot be carried over by
    // key name alone.
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_terminal"), QStringLiteral("Chave"), QString()), QString());
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_outra"), QStringLiteral("Chave"), QString()), QStringLiteral("1"));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from conf_outra where IP = 'CAIXA 1' and CHAVE = '1'")).rows[0][0].toInt(), 1);
}

TEST_P(ConfiguracaoTerminal, NamesThatAreNotPlainIdentifiersAreRefusedBeforeAnyStatement)
{
    const QString longo(32, QLatin1Char('a'));
    // Table and column names become part of the statement text, as SQL parameters can only carry
    // values. That is why punctuation, quotes, accented letters, an empty name and a name of 32
    // characters, one over the limit, are refused.
    const std::vector<std::pair<QString, QString>> casos = {
        {QStringLiteral("conf_terminal; drop table bancos"), QStringLiteral("x")},
        {QStringLiteral("conf_terminal"), QStringLiteral("x = '1' where 1=1 --")},
        {QStringLiteral("conf_terminal"), QStringLiteral("a-b")},
        {QStringLiteral("conf_terminal"), QStringLiteral("Preço")},
        {QStringLiteral("conf_terminal"), longo},
        {QString(), QStringLiteral("x")},
        {QStringLiteral("\"conf_terminal\""), QStringLiteral("x")},
    };
    for (const auto &[tabela, chave] : casos) {
        // The read needs the check as much as the write, because it too can add a row and a
        // column.
        EXPECT_THROW(dm->LeConfBD(tabela, chave, QStringLiteral("1")), ErroArgumento) << tabela.toStdString() << " " << chave.toStdString();
        EXPECT_THROW(dm->GravaConfBD(tabela, chave, QStringLiteral("1")), ErroArgumento) << tabela.toStdString() << " " << chave.toStdString();
    }
    // Nothing ran: no row for this terminal, no new column.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from conf_terminal")).rows[0][0].toInt(), 1);
    // The count of one is the IP column alone, and the single row above is that of "CAIXA 2" from
    // SetUp.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = 'CONF_TERMINAL'"))
                  .rows[0][0].toInt(), 1);
    // 31 characters with a blank that becomes "_" is a name.
    EXPECT_EQ(dm->LeConfBD(QStringLiteral("conf_terminal"), QStringLiteral("chave com trinta e um caractere"), QStringLiteral("ok")),
              QStringLiteral("ok"));
}

// Creates the instances for each backend; the TEST_P bodies do not run without it.
INSTANTIATE_FOR_BACKENDS(ConfiguracaoTerminal);

} // namespace
