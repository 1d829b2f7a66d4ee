// Entering a member into a location's queue through the data module alone: the checks, the
// write with its history and audit rows, and two stations adding at once.

#include "data/fila/InscricaoMembro.h"
#include "ClubeDeFila.h"

#include <gtest/gtest.h>

using testing_support::OutraEstacao;

namespace {

// Drives the queue entry functions against a real club database, as a caller without any window
// would, and checks both the returned outcome and the rows left behind. The fixture's database
// holds location 10 and members 1001 to 1020, all active, and no queue entries. Inclui answers
// with an outcome (written, refused with a text, or in conflict) and a code only when written; the
// tests then count rows over a separate direct connection. The two-station tests rely on the
// one-second lock wait set by the fixture, so their timings must stay on the intended side of it.
class InscricaoMembro : public testing_support::ClubeDeFila {};

// Passed to Inclui as the form name; the audit row is later looked up by this same value in its
// Formulario column.
const QString kFormulario = QStringLiteral("FrmFilaEventos");

// Compared as a whole string, so wording and spacing must match the module's refusal exactly.
QString duplicado(const QString &nome)
{
    return QStringLiteral("O cadastro de ") + nome + QStringLiteral("já encontra-se na lista deste evento.");
}

} // namespace

TEST_P(InscricaoMembro, AnEntryIsWrittenWithItsHistoryAndAuditedWithItsValuesAndRefusedWhileItWaits)
{
    // Same member, same location, but PAGO is 'T': such a row does not count as waiting, so the
    // entry below must still be accepted.
    executa(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, Equipe, Categoria, PAGO) "
                           "values (10, 1003, 'SÓCIO 1003', current_date, '1', 'DUPLA', 'T')")); // served earlier
    // The apostrophe in the name is deliberate: the table must keep it single, while the audited
    // statement shows it doubled as an SQL literal.
    const inscricaoMembro::InscricaoGravada feita =
        inscricaoMembro::Inclui(*dm, 10, 1003, QStringLiteral("SÓCIO D'3"), QStringLiteral("55"), QStringLiteral("DUPLA"), kFormulario);
    ASSERT_TRUE(feita.desfecho.gravado());
    ASSERT_TRUE(feita.codigo.has_value());
    // PAGO is not among the inserted columns, so the 'F' expected below is what the database
    // itself gives a new row.
    const fb::ResultSet linha = m->consultaClube(
        QStringLiteral("select Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO from cadastrados where codigo = %1")
            .arg(*feita.codigo));
    ASSERT_EQ(linha.rows.size(), 1u);
    EXPECT_EQ(linha.rows[0][0].toInt(), 10);
    EXPECT_EQ(linha.rows[0][1].toInt(), 1003);
    EXPECT_EQ(linha.rows[0][2].toString(), QStringLiteral("SÓCIO D'3"));
    EXPECT_EQ(linha.rows[0][3].toDate(), QDate::currentDate());
    EXPECT_EQ(linha.rows[0][4].toInt(), 0);
    EXPECT_EQ(linha.rows[0][5].toString(), QStringLiteral("55"));
    EXPECT_EQ(linha.rows[0][6].toString(), QStringLiteral("DUPLA"));
    EXPECT_EQ(linha.rows[0][7].toString(), QStringLiteral("F"));
    ASSERT_TRUE(dm->ExisteHistoricoFila);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from HISTORICO_FILA where INSCRICAO = %1 and MATRICULA = 1003 and "
                                   "ENTRADA_FILA is not null")
                        .arg(*feita.codigo)),
              1);
    // The audit trail shows the insert as it always has, values spelt out; the checks leave no row.
    EXPECT_EQ(auditadas(QStringLiteral("insert into cadastrados")),
              QStringList{QStringLiteral("insert into cadastrados (Evento, Matricula, Nome,  Data, sorteio, Equipe, Categoria) values "
                                         "(10,1003,'SÓCIO D''3', current_date, 0,'55','DUPLA')  returning codigo ")});
    EXPECT_TRUE(auditadas(QStringLiteral("select")).isEmpty());
    // Exactly one row under this form: writing the history entry adds no second one.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA where LOG_ERRO = 'F' and Formulario = 'FrmFilaEventos'")), 1);

    // Waiting already: refused with the operator's text, nothing written; another location takes it.
    const inscricaoMembro::InscricaoGravada outra =
        inscricaoMembro::Inclui(*dm, 10, 1003, QStringLiteral("SÓCIO 3"), QStringLiteral("56"), QStringLiteral("DUPLA"), kFormulario);
    EXPECT_EQ(outra.desfecho.estado, DesfechoEscrita::Recusado);
    EXPECT_EQ(outra.desfecho.recusa, duplicado(QStringLiteral("SÓCIO 3")));
    EXPECT_FALSE(outra.codigo.has_value());
    // The PAGO filter matters: the row served earlier also belongs to member 1003, and without it
    // the count would be 2.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where matricula = 1003 and PAGO = 'F'")), 1);
    EXPECT_TRUE(inscricaoMembro::JaNaFila(*dm, 10, 1003));
    EXPECT_FALSE(inscricaoMembro::JaNaFila(*dm, 20, 1003));
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

TEST_P(InscricaoMembro, TextsTheColumnsCannotHoldAreRefusedBeforeAnyStatement)
{
    // Each recusa is only a fragment, since the message quotes the offending text; the common
    // ending is checked separately. The last case is one over its limit: 41 characters where 40
    // fit.
    const struct {
        const char *caso;
        QString nome, equipe;
        const char *recusa;
    } casos[] = {
        {"nome longo", QStringLiteral("N").repeated(101), QStringLiteral("1"), "A inscrição não foi gravada: o nome \"NNN"},
        {"euro no nome", QStringLiteral("SÓCIO €"), QStringLiteral("1"),
         "A inscrição não foi gravada: o nome \"SÓCIO €\" tem o caractere \"€\", que o banco de dados não guarda."},
        {"equipe longa", QStringLiteral("SÓCIO 1"), QStringLiteral("9").repeated(41), "tem 41 caracteres e cabem 40"},
    };
    // Taken before the loop so that even an audit row left by a refused call would show as a
    // difference.
    const int logAntes = conta(QStringLiteral("select count(*) from log_SISTEMA"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const inscricaoMembro::InscricaoGravada r =
            inscricaoMembro::Inclui(*dm, 10, 1001, c.nome, c.equipe, QStringLiteral("DUPLA"), kFormulario);
        EXPECT_EQ(r.desfecho.estado, DesfechoEscrita::Recusado);
        EXPECT_TRUE(r.desfecho.recusa.contains(QString::fromUtf8(c.recusa)))
            << r.desfecho.recusa.toStdString();
        EXPECT_TRUE(r.desfecho.recusa.endsWith(QStringLiteral(".\rCorrija o texto e inscreva de novo.")));
        // The check can also be called alone and gives the same text as Inclui, so a caller may
        // refuse early without a different message.
        EXPECT_EQ(inscricaoMembro::RecusaDosTextos(*dm, c.nome, c.equipe, QStringLiteral("DUPLA")), r.desfecho.recusa);
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA")), logAntes);
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

TEST_P(InscricaoMembro, TheLocationsRowMakesTwoStationsAddingOneMemberLeaveOneEntry)
{
    // The other station holds the location, adds the member and commits while this one waits.
    {
        OutraEstacao outra(m->clube);
        outra.executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = 10 with lock"));
        outra.executa(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria) "
                                     "values (10, 1009, 'SÓCIO 1009', current_date, 0, '12', 'DUPLA')"));
        // Has to be scheduled before Inclui, which blocks this thread on the location's row. The
        // 300 ms stay well under the one-second wait, so the lock is released in time and the
        // outcome is a refusal, not a conflict.
        outra.confirmaDaquiA(300);
        // The duplicate check must see what was committed during the wait. Were it made before the
        // location's row is obtained, it would find no entry and member 1009 would end up in the
        // queue twice.
        const inscricaoMembro::InscricaoGravada r = inscricaoMembro::Inclui(*dm, 10, 1009, QStringLiteral("SÓCIO 1009"),
                                                                            QStringLiteral("12"), QStringLiteral("DUPLA"), kFormulario);
        EXPECT_EQ(r.desfecho.estado, DesfechoEscrita::Recusado);
        EXPECT_EQ(r.desfecho.recusa, duplicado(QStringLiteral("SÓCIO 1009")));
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where matricula = 1009")), 1);
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_P(InscricaoMembro, ALocationHeldPastTheWaitEndsInAConflictForTheCallerAndLaterGoesThrough)
{
    {
        // Nothing commits this station before Inclui returns, so the one-second wait runs out.
        OutraEstacao outra(m->clube);
        outra.executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = 10 with lock"));
        const inscricaoMembro::InscricaoGravada r = inscricaoMembro::Inclui(*dm, 10, 1009, QStringLiteral("SÓCIO 1009"),
                                                                            QStringLiteral("12"), QStringLiteral("DUPLA"), kFormulario);
        // Conflict is kept apart from refusal because the entry itself is acceptable: the
        // identical call succeeds further down.
        EXPECT_EQ(r.desfecho.estado, DesfechoEscrita::Conflito);
        EXPECT_FALSE(r.codigo.has_value());
        // The caller tells it: nothing shown here, and the program goes on.
        EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados")), 0);
        // Releases the location's row; until then a second attempt would run into the same wait.
        outra.confirma();
    }
    const inscricaoMembro::InscricaoGravada r = inscricaoMembro::Inclui(*dm, 10, 1009, QStringLiteral("SÓCIO 1009"), QStringLiteral("12"),
                                                                        QStringLiteral("DUPLA"), kFormulario);
    EXPECT_TRUE(r.desfecho.gravado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where matricula = 1009")), 1);
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

TEST_P(InscricaoMembro, TheRegistrationDialogsReadsGiveNewTeamsAndActiveMembersOnly)
{
    // No entry is written between the two calls, so the number advances by being asked for, not by
    // counting teams already in the queue.
    const QString primeira = inscricaoMembro::NovaEquipe(*dm);
    const QString segunda = inscricaoMembro::NovaEquipe(*dm);
    EXPECT_FALSE(primeira.isEmpty());
    EXPECT_EQ(segunda.toLongLong(), primeira.toLongLong() + 1);

    // Leaves two active members, which makes the wrap-around below easy to follow.
    executa(QStringLiteral("update ass001 set ativo = 'F' where numerodacota not in (1004, 1007)"));
    const struct {
        int salto;
        int cota;
    } casos[] = {{0, 1004}, {1, 1007}, {2, 1004}, {5, 1007}, {100, 1004}};
    // The skip counts through active members in order of number and starts over at the end: with
    // two of them, 5 leaves remainder 1 and gives 1007, while 2 and 100 leave 0 and give 1004.
    for (const auto &c : casos) {
        const std::optional<inscricaoMembro::SocioSorteado> s = inscricaoMembro::SocioAtivo(*dm, c.salto);
        ASSERT_TRUE(s.has_value()) << c.salto;
        EXPECT_EQ(s->cota, c.cota) << c.salto;
        EXPECT_EQ(s->nome, QStringLiteral("SÓCIO %1").arg(c.cota)) << c.salto;
    }
    // With nobody active there is no member to land on, and the result is an empty optional.
    executa(QStringLiteral("update ass001 set ativo = 'F'"));
    EXPECT_FALSE(inscricaoMembro::SocioAtivo(*dm, 3).has_value());
}

// Supplies the parameter that the fixture hands to ModuloDados through GetParam, so each test
// above runs once per backend.
INSTANTIATE_FOR_BACKENDS(InscricaoMembro);
