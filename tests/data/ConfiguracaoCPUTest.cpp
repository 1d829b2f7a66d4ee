// The per-computer configuration: cache, table, settings file and default.

#include "common/ArquivoIni.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Runs the program as computer number 1 and checks each setting in the places that can hold it:
// the memory cache through dm->config, the table through linha(), and the settings file.
// GravaConfCPU and LeConfCPU are free functions that work on the running program, so SetUp has to
// start it before they are called.
class ConfiguracaoCPUTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.configuraPadrao();
        dm = &m.inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        // linha() and the cache lookups are written for computer 1, so another number would make
        // them look at the wrong rows.
        ASSERT_EQ(NumeroCPU, 1);
    }
    // Reads the row directly from the database, past the cache. Column 0 is the group, 1 the text
    // and 2 the number.
    fb::ResultSet linha(const QString &chave)
    {
        return m.consultaClube(QStringLiteral("select grupo, cast(descricao as varchar(200)), codigo from CONFIGURACAO_CPU "
                                              "where cpu = 1 and chave = '%1'").arg(chave));
    }
    QString doArquivo(const QString &secao, const QString &chave) { return ArquivoIni(m.programa.ini()).le(secao, chave); }

    ModuloDados m;
    TDM *dm = nullptr;
};

TEST_F(ConfiguracaoCPUTest, NumbersAndTextsAreStoredByTheirForm)
{
    // "comoTexto" is passed to the write and asks for text whatever the form; "numero" says
    // whether the value is expected in CODIGO instead of DESCRICAO. So 8091 goes to the number
    // column, while 12345678901, which exceeds a 32-bit integer, stays text. "0110" stays text
    // because as a number it would read back as 110.
    struct Caso { const char *chave; QString valor; bool comoTexto; bool numero; };
    const Caso casos[] = {
        {"Porta Conexao TCP", QStringLiteral("8091"), false, true},
        {"Onze digitos", QStringLiteral("12345678901"), false, false},
        {"Digitos como texto", QStringLiteral("42"), true, false},
        {"Vazio", QString(), false, false},
        {"Data Reconhecimento Facial", QStringLiteral("15/12/2026 10:20:30"), false, false},
        // Flag strings keep their leading zeros.
        {"Guia de Pesquisa Cadastros", QStringLiteral("0110"), false, false},
        {"Zero", QStringLiteral("0"), false, false},
    };
    for (const Caso &c : casos) {
        const QString chave = QString::fromLatin1(c.chave);
        GravaConfCPU(chave, c.valor, QString(), c.comoTexto);
        EXPECT_EQ(LeConfCPU(chave, QString(), NADATB), c.valor) << c.chave;
        const fb::ResultSet r = linha(chave);
        ASSERT_EQ(r.rows.size(), 1u) << c.chave;
        // An empty group in the call stands for "FilaEventos".
        EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("FilaEventos"));
        // CODIGO is filled only for values kept as numbers and stays null for texts, which is how
        // the two forms are told apart.
        EXPECT_EQ(!r.rows[0][2].isNull(), c.numero) << c.chave;
        EXPECT_EQ(c.numero ? QString::number(r.rows[0][2].toInt()) : r.rows[0][1].toString(), c.valor) << c.chave;
        // The lower-case group still finds the entry, so the cache must ignore case in group
        // names.
        ASSERT_NE(dm->config.Localiza(1, QStringLiteral("filaeventos"), chave), nullptr);
    }
    // A second write updates the same row.
    GravaConfCPU(QStringLiteral("Porta Conexao TCP"), QStringLiteral("9000"), QString(), false);
    EXPECT_EQ(linha(QStringLiteral("Porta Conexao TCP")).rows.size(), 1u);
    EXPECT_EQ(LeConfCPU(QStringLiteral("Porta Conexao TCP"), QString(), NADATB), QStringLiteral("9000"));
}

TEST_F(ConfiguracaoCPUTest, ReadsFallBackFromCacheToTableToFileToDefault)
{
    // Nowhere, no default: empty and nothing written.
    EXPECT_EQ(LeConfCPU(QStringLiteral("Ausente"), QString(), NADATB), QString());
    EXPECT_TRUE(linha(QStringLiteral("Ausente")).rows.empty());
    // Nowhere, default: stored in cache and table.
    EXPECT_EQ(LeConfCPU(QStringLiteral("Com padrao"), QString(), QStringLiteral("SIM")), QStringLiteral("SIM"));
    EXPECT_EQ(linha(QStringLiteral("Com padrao")).rows.size(), 1u);
    EXPECT_NE(dm->config.Localiza(1, QStringLiteral("FilaEventos"), QStringLiteral("Com padrao")), nullptr);
    // Only in the settings file (its "geral" section): returned and moved into the table.
    ArquivoIni(m.programa.ini()).grava(QStringLiteral("geral"), QStringLiteral("Do arquivo"), QStringLiteral("valor antigo"));
    // The value in the file wins over the default passed here.
    EXPECT_EQ(LeConfCPU(QStringLiteral("Do arquivo"), QString(), QStringLiteral("outro")), QStringLiteral("valor antigo"));
    EXPECT_EQ(linha(QStringLiteral("Do arquivo")).rows.at(0)[1].toString(), QStringLiteral("valor antigo"));
    // Only in the table (written by another station after the load): read from the table.
    TFDQueryLegado q(&m.clubeDireto());
    // The insert goes through a direct connection, so the cache knows nothing of it. The group is
    // in lower case and must still match, and the number 77 comes back as text.
    q.setCommandtext(QStringLiteral("insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, CODIGO) values (1, 'filaeventos', 'Da tabela', 77)"));
    q.ExecSQL();
    EXPECT_EQ(LeConfCPU(QStringLiteral("Da tabela"), QString(), NADATB), QStringLiteral("77"));
    // Unlike a stored default, a value found in the table is not copied into the cache.
    EXPECT_EQ(dm->config.Localiza(1, QStringLiteral("FilaEventos"), QStringLiteral("Da tabela")), nullptr);
}

TEST_F(ConfiguracaoCPUTest, OtherGroupsAndConnectionKeys)
{
    // A group outside the start-up cache: written, then found in the cache.
    GravaConfCPU(QStringLiteral("Identificacao"), QStringLiteral("PDV-3"), QStringLiteral("tb_pdv"), false);
    // The station name is read from the key and group just written, without the caller naming
    // either.
    EXPECT_EQ(IdentificacaoEstacao(), QStringLiteral("PDV-3"));
    EXPECT_EQ(linha(QStringLiteral("Identificacao")).rows.at(0)[0].toString(), QStringLiteral("tb_pdv"));
    // Connection settings never enter the table.
    ArquivoIni(m.programa.ini()).grava(QStringLiteral("FilaEventos"), QStringLiteral("#CONF1#password"), QStringLiteral("segredo"));
    // The value is found in the "FilaEventos" section and returned, but not moved to the table as
    // "Do arquivo" was in the previous test.
    EXPECT_EQ(LeConfCPU(QStringLiteral("#CONF1#password"), QString(), NADATB), QStringLiteral("segredo"));
    EXPECT_TRUE(linha(QStringLiteral("#CONF1#password")).rows.empty());
}

TEST_F(ConfiguracaoCPUTest, AWriteReplacesWhateverTheKeyHeld)
{
    // A number written first, then a text (leading zero) or a number again: the last write is
    // what reads back, from the cache and from the table after a restart.
    struct Caso { const char *chave; QString primeiro; QString segundo; };
    // Most pairs change the column that holds the value. With "1110" the number column is filled,
    // and "0110" then goes to the text column; if the old number stayed behind, a later read could
    // return 1110.
    const Caso casos[] = {
        {"Guia de Pesquisa Cadastros", QStringLiteral("1110"), QStringLiteral("0110")},
        {"Guia de Pesquisa Padrao", QStringLiteral("2"), QStringLiteral("0")},
        {"Texto depois de numero", QStringLiteral("15"), QStringLiteral("abc")},
        {"Numero depois de texto", QStringLiteral("abc"), QStringLiteral("15")},
    };
    for (const Caso &c : casos) {
        const QString chave = QString::fromLatin1(c.chave);
        GravaConfCPU(chave, c.primeiro, QString(), false);
        GravaConfCPU(chave, c.segundo, QString(), false);
        EXPECT_EQ(LeConfCPU(chave, QString(), NADATB), c.segundo) << c.chave;
    }
    // The new start loads its cache from the table, so the second loop checks what was really
    // stored and not what the first run remembered.
    m.inicia();
    // The global DM is used because the fixture's dm was taken from the earlier start.
    ASSERT_TRUE(DM->Configuracoes_realizadas);
    for (const Caso &c : casos)
        EXPECT_EQ(LeConfCPU(QString::fromLatin1(c.chave), QString(), NADATB), c.segundo) << c.chave << " after a restart";
}

TEST(ConfiguracaoCPUSemNumero, WithoutAComputerNumberOnlyTheFileIsUsed)
{
    testing_support::ProgramaSimulado p;
    // The number is a global that other tests may have set, so it is put to zero explicitly. There
    // is no database in this test, only a simulated program with a settings file.
    NumeroCPU = 0;
    GravaConfCPU(QStringLiteral("Porta Conexao TCP"), QStringLiteral("8090"), QString(), false);
    GravaConfCPU(QStringLiteral("Texto"), QStringLiteral("abc"), QStringLiteral("outro"), false);
    // The group becomes the section of the file, with "FilaEventos" again standing for an empty
    // one.
    EXPECT_EQ(ArquivoIni(p.ini()).le(QStringLiteral("FilaEventos"), QStringLiteral("Porta Conexao TCP")), QStringLiteral("8090"));
    EXPECT_EQ(ArquivoIni(p.ini()).le(QStringLiteral("outro"), QStringLiteral("Texto")), QStringLiteral("abc"));
    EXPECT_EQ(LeConfCPU(QStringLiteral("Texto"), QStringLiteral("outro"), NADATB), QStringLiteral("abc"));
    EXPECT_EQ(LeConfCPU(QStringLiteral("Novo"), QString(), QStringLiteral("SIM")), QStringLiteral("SIM"));
    // A default that was used is also written to the file, just as it goes into the table when a
    // computer number exists.
    EXPECT_EQ(ArquivoIni(p.ini()).le(QStringLiteral("FilaEventos"), QStringLiteral("Novo")), QStringLiteral("SIM"));
    p.escreveIni("[FilaEventos]\r\n#CONF2#Base de dados TEMBRO=a\r\n[geral]\r\nBase de dados TEMBRO=b\r\nBase de dados IMG=c\r\n");
    // The prefix is put before the key, so "#CONF2#Base de dados TEMBRO" is found in "FilaEventos"
    // and gives "a".
    EXPECT_EQ(LeConfBaseDados(QStringLiteral("TEMBRO"), QStringLiteral("#CONF2#")), QStringLiteral("a"));
    EXPECT_EQ(LeConfBaseDados(QStringLiteral("TEMBRO"), QString()), QStringLiteral("b"));
    // No "#CONF2#" entry exists for IMG, so the lookup falls back to the plain key in "geral" and
    // returns "c".
    EXPECT_EQ(LeConfBaseDados(QStringLiteral("IMG"), QStringLiteral("#CONF2#")), QStringLiteral("c"));
}

} // namespace
