// The texts of a queue entry against the club database's own columns.

#include "common/LiteraisSql.h"
#include "data/TextosGravaveis.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Checks the width and character limits of the queue table cadastrados on a real club database,
// once per backend. The first test swaps in a table with a 30-character Nome before the data
// module starts and expects start-up to widen it without losing its row. The second sends texts
// through VerificaTextosInscricao and writes those it accepts with IniciaTransacao and
// ExecutaSqlCommit, then reads them back to show that nothing changed on the way. In both,
// configuraPadrao comes before inicia, and Configuracoes_realizadas must be true before anything
// else is judged.
class InscricaoFila : public testing_support::DatabaseTest {};

// Asks the database itself, not the module's LargurasFila, so the two can be compared. Column
// names are given in upper case; an unknown one yields the map's default value and fails the
// comparison.
int largura(ModuloDados &m, const char *coluna)
{
    return LargurasDasColunas(m.clubeDireto(), QStringLiteral("CADASTRADOS")).value(QLatin1String(coluna));
}

} // namespace

TEST_P(InscricaoFila, AnOlderNarrowNameColumnIsWidenedToTheMemberRegistersName)
{
    ModuloDados m(GetParam());
    m.configuraPadrao();
    {
        // The block ends before inicia(), so q and this connection are gone when start-up comes to
        // alter the table.
        fb::Connection antes;
        antes.attach(m.clube);
        // The queue table as older club databases have it (a column cannot be narrowed).
        TFDQueryLegado q(&antes);
        // Only Nome is too narrow here. The inserted name fits in 30 characters and ends in
        // accented ones, so both a cut and a bad conversion would show when it is read back.
        for (const char *sql : {"drop table cadastrados",
                                "create table cadastrados (codigo integer not null primary key, Evento integer, Matricula integer,"
                                " Nome varchar(30), Data date, sorteio integer default 0, Equipe varchar(40), Categoria varchar(40),"
                                " PAGO char(1) default 'F')",
                                "insert into cadastrados (codigo, Evento, Matricula, Nome) values (1, 1, 7, 'NOME DE TRINTA CARACTERES ÁÉÍ')"}) {
            q.setCommandtext(QString::fromUtf8(sql));
            q.ExecSQL();
        }
    }
    TDM &dm = m.inicia();
    ASSERT_TRUE(dm.Configuracoes_realizadas);
    EXPECT_EQ(largura(m, "NOME"), 100);
    // The module's own copy of the widths must hold the widened value, not the 30 found at
    // start-up.
    EXPECT_EQ(dm.LargurasFila.value(QStringLiteral("NOME")), 100);
    EXPECT_EQ(dm.LargurasFila.value(QStringLiteral("EQUIPE")), 40);
    EXPECT_EQ(m.consultaClube(QStringLiteral("select Nome from cadastrados where Matricula = 7")).rows[0][0].toString(),
              QStringLiteral("NOME DE TRINTA CARACTERES ÁÉÍ"));
    EXPECT_TRUE(m.dialogos.pedidos.isEmpty());
}

TEST_P(InscricaoFila, TextsTheColumnsCannotHoldAreRefusedAndTheOthersAreStoredAsTheyAre)
{
    ModuloDados m(GetParam());
    m.configuraPadrao();
    TDM &dm = m.inicia();
    ASSERT_TRUE(dm.Configuracoes_realizadas);
    // Exactly the width of Nome, counted in characters: in UTF-8 these would be 200 bytes, so a
    // check on bytes would wrongly refuse it.
    const QString cem = QStringLiteral("Á").repeated(100);
    // Two cases are stored and six refused. Letters such as ç, ü and ß exist in Latin-1, while the
    // euro sign, the emoji and the curly quotes do not. The NUL case passes the length 9
    // explicitly, since the text would otherwise end at "Ana"; its message shows the NUL as a
    // space.
    const struct {
        const char *caso;
        QString nome, equipe, categoria;
        const char *recusa; // the start of the message; nullptr when stored
    } casos[] = {
        {"acentos e aspas", QStringLiteral("JOÃO D'ÁVILA ç ü ß"), QStringLiteral("5"), QStringLiteral("DUPLA"), nullptr},
        {"nome do tamanho da coluna", cem, QStringLiteral("5"), QStringLiteral("DUPLA"), nullptr},
        {"nome longo demais", cem + QLatin1Char('X'), QStringLiteral("5"), QStringLiteral("DUPLA"),
         "A inscrição não foi gravada: o nome \"ÁÁÁ"},
        {"euro", QStringLiteral("Sócio €"), QStringLiteral("5"), QStringLiteral("DUPLA"),
         "A inscrição não foi gravada: o nome \"Sócio €\" tem o caractere \"€\", que o banco de dados não guarda."},
        {"emoji", QStringLiteral("Ana 😀"), QStringLiteral("5"), QStringLiteral("DUPLA"),
         "A inscrição não foi gravada: o nome \"Ana 😀\" tem o caractere \"😀\", que o banco de dados não guarda."},
        {"NUL", QString::fromUtf8("Ana\0Maria", 9), QStringLiteral("5"), QStringLiteral("DUPLA"),
         "A inscrição não foi gravada: o nome \"Ana Maria\" tem um caractere de controle (U+0000), que não pode ser gravado."},
        {"equipe longa", QStringLiteral("ANA"), QStringLiteral("E").repeated(41), QStringLiteral("DUPLA"),
         "A inscrição não foi gravada: a equipe \"EEEE"},
        {"categoria com aspas curvas", QStringLiteral("ANA"), QStringLiteral("5"), QStringLiteral("“DUPLA”"),
         "A inscrição não foi gravada: a categoria \"“DUPLA”\" tem o caractere \"“\""},
    };
    for (const auto &c : casos) {
        // Emptied for each case, so that the single dialog expected below belongs to this one.
        m.dialogos.pedidos.clear();
        const bool gravavel = dm.VerificaTextosInscricao(c.nome, c.equipe, c.categoria);
        EXPECT_EQ(gravavel, c.recusa == nullptr) << c.caso;
        if (c.recusa) {
            ASSERT_EQ(m.dialogos.textos().size(), 1) << c.caso;
            EXPECT_TRUE(m.dialogos.textos()[0].startsWith(QString::fromUtf8(c.recusa))) << c.caso << ": "
                                                                                       << m.dialogos.textos()[0].toStdString();
            // A refused text is never written, which is why the final count covers only the
            // accepted cases.
            continue;
        }
        EXPECT_TRUE(m.dialogos.pedidos.isEmpty()) << c.caso;
        // What the check lets through the write path stores unchanged.
        dm.IniciaTransacao(9);
        // SqlAspas has to carry the apostrophe of D'ÁVILA through the literal. The key is left to
        // the database and comes back through the returning clause.
        dm.SQL.setCommandtext(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria) values (1, 1,") +
                              SqlAspas(c.nome) + QStringLiteral(", current_date, 0,") + SqlAspas(c.equipe) + QLatin1Char(',') +
                              SqlAspas(c.categoria) + QStringLiteral(") returning codigo"));
        ASSERT_TRUE(dm.ExecutaSqlCommit(true, true, QStringLiteral("Teste"), 0)) << c.caso;
        const int codigo = dm.SQL.Fields(0).AsInteger();
        const fb::ResultSet linha = m.consultaClube(
            QStringLiteral("select Nome, Equipe, Categoria from cadastrados where codigo = %1").arg(codigo));
        ASSERT_EQ(linha.rows.size(), 1u);
        EXPECT_EQ(linha.rows[0][0].toString(), c.nome) << c.caso;
        EXPECT_EQ(linha.rows[0][2].toString(), c.categoria) << c.caso;
    }
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    // One row for each of the two cases without a refusal.
    EXPECT_EQ(m.consultaClube(QStringLiteral("select count(*) from cadastrados")).rows[0][0].toInt(), 2);
}

INSTANTIATE_FOR_BACKENDS(InscricaoFila);
