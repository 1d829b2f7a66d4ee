// The support module's lookups and the search helpers that use the data module.

#include "data/AjudantesDados.h"
#include "data/UDMTB.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using testing_support::ModuloDados;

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
    EXPECT_FALSE(modulo.ExecutaSqlScript_geral(nullptr, {QStringLiteral("  ")}, modulo.SqlConnTB100, false));
    EXPECT_TRUE(modulo.ExecutaSqlScript_geral(nullptr, {QStringLiteral("update ass001 set cic = 'x';"), QStringLiteral("delete from ass001 where numerodacota = 9;")},
                                              modulo.SqlConnTB100, false));
    EXPECT_FALSE(modulo.ExecutaSqlScript_geral(nullptr, {QStringLiteral("update tabela_nenhuma set x = 1;")}, modulo.SqlConnTB100, false));
    EXPECT_EQ(modulo.Ultimo_Erro_Script, QStringLiteral("Erro na validação dos comandos para execução da rotina."));
    EXPECT_EQ(TDMTB::codigo_interno_cliente(17), 17);
}
