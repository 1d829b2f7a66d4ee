// Sending the head team to a free court, and releasing a court.

#include "queue/UFilaEventos.h"

#include "common/ui/Dialogos.h"
#include "common/LiteraisSql.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "queue/USelecionaCOMBO.h"

namespace {

// Creates the pick-one dialog with the courts of `filtro` and shows it; the chosen code, or
// nothing when the operator did not confirm.
std::optional<int> escolheQuadra(TFrmFilaEventos &fila, const QString &explicacao, const QString &filtro)
{
    // The shared FrmSelecionaCOMBO pointer is valid only during this call. The dialog is created
    // here, then deleted and the pointer set back to null before returning, so the chosen code has
    // to be read before the delete.
    FrmSelecionaCOMBO = new TFrmSelecionaCOMBO(&fila);
    FrmSelecionaCOMBO->lblInformacao->setText(explicacao);
    FrmSelecionaCOMBO->Label1->setText(QStringLiteral("Selecione a Quadra"));
    FrmSelecionaCOMBO->Label1->adjustSize();
    {
        // This block ends the reservation of DM->quni before the modal dialog opens, so the query
        // is not held while the operator decides.
        ReservaConsulta quni(DM->quni);
        quni->Close();
        quni->setCommandtext(fila.SqlQuadras(filtro));
        FrmSelecionaCOMBO->cbItem->AddDataset(*quni, 1, 0, {}, false);
        quni->Close();
    }
    std::optional<int> escolhida;
    // Any other way of leaving the dialog keeps the optional empty. A confirmed dialog can still
    // yield a code of 0 or less, which both callers test for themselves.
    if (dialogos::executaModal(FrmSelecionaCOMBO) == QDialog::Accepted)
        escolhida = FrmSelecionaCOMBO->cbItem->RetornaCodigo();
    delete FrmSelecionaCOMBO;
    FrmSelecionaCOMBO = nullptr;
    return escolhida;
}

const QString kSemQuadra = QStringLiteral("Nenhuma quadra foi selecionada. Nada foi registrado.");

} // namespace

// Takes the team at the head of the queue, asks for a free court, then marks each of its waiting
// members and writes two rows per member in one transaction. PAGO 'F' is what marks an entry as
// still waiting.
void TFrmFilaEventos::RealizaEntradaClick()
{
    const QString evento = QString::number(evento_selecionado);
    QString categoria;
    QString equipe;
    {
        ReservaConsulta quni(DM->quni);
        quni->Close();
        // The lowest draw position comes first and the entry code breaks ties, so while every
        // sorteio is equal the oldest code wins: codes 15 and 12, both at 0, give 12.
        quni->setCommandtext(QStringLiteral("select first 1 c2.categoria, c2.equipe, c2.codigo from cadastrados c2  where c2.evento = ") +
                             evento + QStringLiteral(" and C2.PAGO = 'F'") + QStringLiteral(" ORDER BY sorteio, codigo "));
        quni->Open();
        // Both values are copied out before the query closes, because escolheQuadra runs its own
        // statement on the same DM->quni.
        categoria = quni->FieldByName(QStringLiteral("categoria")).AsString();
        equipe = quni->FieldByName(QStringLiteral("equipe")).AsString();
        quni->Close();
    }

    const std::optional<int> quadra = escolheQuadra(
        *this, QStringLiteral("Confirme a quadra para ocupação do tipo: ") + categoria + QStringLiteral(" - Jogo: ") + equipe,
        QStringLiteral("Livres"));
    // No value (not confirmed) skips both branches, 0 or less only shows the message, and a
    // positive code goes on to the writes. The board is reloaded in all three cases.
    if (quadra && *quadra <= 0) {
        // Confirmed without a court: nothing is recorded for a court that does not exist.
        dialogos::MostraMensagem(kSemQuadra);
    } else if (quadra) {
        // Started only after the court is confirmed, so no transaction begun here waits on the
        // open dialog.
        DM->IniciaTransacao(9);
        struct Membro { int codigo; int matricula; };
        // The members are read into a list first, so the query is closed before the loop changes
        // PAGO, the column it filters on.
        QList<Membro> membros;
        {
            ReservaConsulta quni(DM->quni);
            quni->setCommandtext(QStringLiteral("select c2.categoria, c2.equipe, c2.codigo, c2.matricula  from cadastrados c2  where c2.evento = ") +
                                 evento + QStringLiteral(" and C2.PAGO = 'F'") + QStringLiteral(" and c2.EQUIPE = ") + SqlAspas(equipe) +
                                 QStringLiteral(" ORDER BY sorteio, codigo "));
            quni->Open();
            for (; !quni->Eof(); quni->Next())
                membros.append({quni->FieldByName(QStringLiteral("codigo")).AsInteger(), quni->FieldByName(QStringLiteral("matricula")).AsInteger()});
            quni->Close();
        }
        for (const Membro &m : membros) {
            // Prepared once for the team; the audit trail shows each member's statement.
            DM->SQL.setCommandtext(QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ?"));
            DM->SQL.Params(0).AsInteger(m.codigo);
            DM->InstrucaoDoLog = QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ") +
                                 QString::number(m.codigo);
            // Runs the update without committing. The commit comes once, after the loop, so the
            // whole team's changes are committed together.
            DM->ExecutaSqlCommit(true, false, QString(), 0);

            // RegistraSadadeQuadra1Click later finds this row by ACOM1, by today's DATA_INI and by
            // a null cancelamento_inscricao, which this insert does not set. Changing any of these
            // here means changing the release too.
            DM->SQL.setCommandtext(QStringLiteral("INSERT INTO SRFICHARESERVA (\"DATA\", DATA_INI,  DATA_FIM, HORAINICIO, CONFIRMACAO_INSCRICAO, "
                                                  "ENTRADA, COTA, ACOM1, CODUSUARIO, TIPO  ) VALUES (current_date,current_date,current_date, "
                                                  "current_timestamp,current_timestamp,current_timestamp, ?,?,?,?)"));
            // The first parameter of a statement is taken with 0 and the following ones with
            // -9999, so these calls must keep the order of the question marks: COTA, ACOM1,
            // CODUSUARIO.
            DM->SQL.Params(ProximoParametro(0)).AsInteger(m.matricula);
            DM->SQL.Params(ProximoParametro(-9999)).AsInteger(*quadra);
            DM->SQL.Params(ProximoParametro(-9999)).AsInteger(CodUsuario);
            DM->ExecutaSqlCommit(true, false, QString(), 0); // TIPO is given no value: stored null

            // TIPORESERVA 1 with today's date is what the release looks for when it sets the row
            // to 9.
            DM->SQL.setCommandtext(QStringLiteral("INSERT INTO SRRESERVAS (CODACOMODACAO, COTA,  TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA)  "
                                                  "values (?,?,?, current_date, 1, 0) "));
            DM->SQL.Params(ProximoParametro(0)).AsInteger(*quadra);
            DM->SQL.Params(ProximoParametro(-9999)).AsInteger(m.matricula);
            // Pads the entry code to six digits and keeps the third to fifth characters: 1234
            // becomes 001234 and gives 123, while 57 becomes 000057 and gives 005.
            DM->SQL.Params(ProximoParametro(-9999)).AsString(QStringLiteral("%1").arg(m.codigo, 6, 10, QLatin1Char('0')).mid(2, 3));
            DM->ExecutaSqlCommit(true, false, QString(), 0);
        }
        // Executes no further statement; it only commits what the loop has run.
        DM->ExecutaSqlCommit(false, true, QString(), 0);
    }
    CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

// Frees the court for everyone on it at once: the entry wrote rows per member, but both updates
// match on the court and the day, not on the member.
void TFrmFilaEventos::RegistraSadadeQuadra1Click()
{
    const std::optional<int> quadra = escolheQuadra(*this, QStringLiteral("Confirme a quadra para liberação"), QStringLiteral("Ocupados"));
    if (quadra && *quadra <= 0) {
        dialogos::MostraMensagem(kSemQuadra);
    } else if (quadra) {
        DM->IniciaTransacao(9);
        // Rows already closed are skipped, so earlier games on this court today keep their own end
        // times.
        DM->SQL.setCommandtext(QStringLiteral("UPDATE SRFICHARESERVA set horafim = current_timestamp,  data_fim = current_date, "
                                              "cancelamento_inscricao = current_timestamp  where data_ini = current_date and "
                                              "cancelamento_inscricao is null  and acom1 = ?"));
        DM->SQL.Params(ProximoParametro(0)).AsInteger(*quadra);
        DM->ExecutaSqlCommit(true, false, QString(), 0);
        DM->SQL.setCommandtext(QStringLiteral("UPDATE SRRESERVAS set tiporeserva = 9  where tiporeserva = 1 and CODACOMODACAO = ? and "
                                              "\"DATA\" = current_date "));
        DM->SQL.Params(ProximoParametro(0)).AsInteger(*quadra);
        // Executes the second update and commits it together with the first, so the two tables
        // change in step.
        DM->ExecutaSqlCommit(true, true, QString(), 0);
    }
    CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}
