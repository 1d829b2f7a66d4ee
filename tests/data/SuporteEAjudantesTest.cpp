// The support module's lookups and the search helpers that use the data module.

#include "data/AjudantesDados.h"
#include "data/UDMTB.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using testing_support::ModuloDados;

// Each call of ExpandeRepresentados adds one level of the id_representante tree to the
// comma-separated list and tells whether it added anything, so a caller can loop until false. Here
// 1 gains 2 and 3, then 3 brings 4, and the third call finds nobody new. Collaborator 9 hangs
// under 8, which is not reached, and stays out.
TEST(SuporteEAjudantes, RepresentedCollaboratorsGrowLevelByLevel)
{
    ModuloDados m;
    m.configuraPadrao();
    TDM &dm = m.inicia();
    ASSERT_TRUE(dm.Configuracoes_realizadas);
    TFDQueryLegado q(&m.clubeDireto());
    q.setCommandtext(QStringLiteral("insert into colabora (codigo, id_representante) select 2, 1 from rdb$database union all "
                                    "select 3, 1 from rdb$database union all select 4, 3 from rdb$database union all "
                                    "select 9, 8 from rdb$database"));
    q.ExecSQL();
    ListaRepresentados = QStringLiteral("1");
    EXPECT_TRUE(ExpandeRepresentados());
    EXPECT_EQ(ListaRepresentados, QStringLiteral("1,2,3"));
    EXPECT_TRUE(ExpandeRepresentados());
    EXPECT_EQ(ListaRepresentados, QStringLiteral("1,2,3,4"));
    EXPECT_FALSE(ExpandeRepresentados());
    // A code that represents nobody gives false at the first call and leaves the list as it was.
    ListaRepresentados = QStringLiteral("5");
    EXPECT_FALSE(ExpandeRepresentados());
    EXPECT_EQ(ListaRepresentados, QStringLiteral("5"));

    dm.clausulawhere = QStringLiteral("123");
    ListaSelecionados = QStringLiteral("(1,2)");
    FiltroExtraPesquisa = QStringLiteral(" and 1=1");
    LimpaSelecaoPesquisa();
    EXPECT_TRUE(dm.clausulawhere.isEmpty());
    EXPECT_TRUE(ListaSelecionados.isEmpty());
    EXPECT_TRUE(FiltroExtraPesquisa.isEmpty());
    EXPECT_EQ(CodigoDoClube(), 1);
}

// The lookup matches cotaalfa as six digits: 42 finds '000042' although that row's numerodacota is
// 1. The flag true returns the number as stored, false returns it without punctuation, and a
// number with no row gives an empty string.
TEST(SuporteEAjudantes, CustomerTaxNumberComesFromTheMemberDatabase)
{
    ModuloDados m;
    implantacao::define(implantacao::SuporteBaseMembros, m.suporte.database);
    fb::Connection suporte;
    suporte.attach(m.suporte);
    TFDQueryLegado q(&suporte);
    q.setCommandtext(QStringLiteral("insert into ass001 (numerodacota, cotaalfa, cic) values (1, '000042', '12.345.678/0001-90')"));
    q.ExecSQL();
    TDMTB modulo;
    EXPECT_EQ(DMTB, &modulo);
    EXPECT_EQ(modulo.CNPJCliente_TB(42, true), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(modulo.CNPJCliente_TB(42, false), QStringLiteral("12345678000190"));
    EXPECT_EQ(modulo.CNPJCliente_TB(7, false), QString());
    EXPECT_EQ(TDMTB::codigo_interno_cliente(17), 17);
}

TEST(SuporteEAjudantes, SupportScriptsRunAsOneUnit)
{
    ModuloDados m;
    implantacao::define(implantacao::SuporteBaseMembros, m.suporte.database);
    fb::Connection suporte;
    suporte.attach(m.suporte);
    TDMTB modulo;
    const QString validacao = QStringLiteral("Erro na validação dos comandos para execução da rotina.");
    const QString execucao = QStringLiteral("Erro ao realizar o registro no banco de dados. Erro SQL");
    struct Caso {
        const char *nome;
        QStringList linhas;
        bool resultado;
        QString erro;
        int socios; // rows of ass001 afterwards
    };
    // The cases share one database, so socios is a running total and their order matters: the
    // second case commits two rows, and each later failure must leave the count at 2. SET TERM
    // makes ^ the terminator while the procedure is declared, so the semicolons inside its body do
    // not split it.
    const Caso casos[] = {
        {"blank script", {QStringLiteral("  ")}, false, QString(), 0},
        {"later statements use what earlier ones create",
         {"create generator g_cota;", "SET TERM ^ ;",
          "create procedure novo_socio (c varchar(20)) as begin",
          "  insert into ass001 (numerodacota, cotaalfa) values (gen_id(g_cota, 1), :c); end^",
          "SET TERM ; ^", "execute procedure novo_socio '000001';", "execute procedure novo_socio '000002';"},
         true, QString(), 2},
        {"third statement fails",
         {"insert into ass001 (numerodacota) values (10);", "insert into ass001 (numerodacota) values (11);",
          "update tabela_nenhuma set x = 1;"},
         false, execucao, 2},
        // Firebird: a table is usable by DML only after the transaction that created it commits.
        {"insert into a table the script creates", {"create table nova (a integer);", "insert into nova values (1);"}, false,
         execucao, 2},
        {"literal left open", {"insert into ass001 (numerodacota, cic) values (12, 'x);"}, false, validacao, 2},
    };
    for (const Caso &c : casos) {
        // The last argument false keeps the error text in Ultimo_Erro_Script and opens no dialog;
        // with true, further down, the text goes to a dialog and the field stays empty.
        EXPECT_EQ(modulo.ExecutaSqlScript_geral(nullptr, c.linhas, modulo.FDScriptTB100, false), c.resultado) << c.nome;
        EXPECT_EQ(modulo.Ultimo_Erro_Script, c.erro) << c.nome;
        EXPECT_EQ(m.consulta(suporte, QStringLiteral("select count(*) from ass001")).rows[0][0].toInt(), c.socios) << c.nome;
        // Creating a table is part of the transaction in Firebird, so a failed script must leave
        // no NOVA behind either.
        EXPECT_TRUE(m.consulta(suporte, QStringLiteral("select 1 from rdb$relations where rdb$relation_name = 'NOVA'")).rows.empty())
            << c.nome;
    }
    EXPECT_TRUE(m.dialogos.pedidos.isEmpty());
    // Shown instead of kept when asked to.
    EXPECT_FALSE(modulo.ExecutaSqlScript_geral(nullptr, {QStringLiteral("update tabela_nenhuma set x = 1;")}, modulo.FDScriptTB100, true));
    ASSERT_EQ(m.dialogos.pedidos.size(), 1);
    EXPECT_TRUE(m.dialogos.pedidos[0].texto.contains(execucao));
    EXPECT_TRUE(modulo.Ultimo_Erro_Script.isEmpty());
}

TEST(SuporteEAjudantes, SupportRunnersCommitEvery5000Commands)
{
    ModuloDados m;
    implantacao::define(implantacao::SuporteBaseMembros, m.suporte.database);
    fb::Connection suporte;
    suporte.attach(m.suporte);
    TDMTB modulo;
    // The last statement fails: a script of 5000 leaves nothing, one of 5001 keeps the first 5000.
    for (const int total : {5000, 5001}) {
        // Numbers 1 to total - 1 go in, then a repeated 1 that fails. With 5000 the failure is
        // command 5000, before the first commit, so all 4999 rows are undone; with 5001 the first
        // 5000 commands are already committed. Running 5000 first matters: it leaves the table
        // empty, so the second script can insert the same numbers.
        QStringList linhas;
        for (int i = 1; i < total; ++i)
            linhas << QStringLiteral("insert into ass001 (numerodacota) values (%1);").arg(i);
        linhas << QStringLiteral("insert into ass001 (numerodacota) values (1);");
        EXPECT_FALSE(modulo.ExecutaSqlScript_geral(nullptr, linhas, modulo.FDScriptTB100, false));
        EXPECT_EQ(m.consulta(suporte, QStringLiteral("select count(*) from ass001")).rows[0][0].toInt(), total == 5000 ? 0 : 5000)
            << total;
    }
}
