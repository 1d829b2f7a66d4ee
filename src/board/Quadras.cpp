// Sending the head team to a free court, and releasing a court.

#include "board/UFilaEventos.h"

#include "common/ui/Dialogos.h"
#include "common/LiteraisSql.h"
#include "data/EscritaConcorrente.h"
#include "data/HistoricoFila.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "components/USelecionaCOMBO.h"

namespace {

// Creates the pick-one dialog with the courts of `filtro` and shows it; the chosen code, or
// nothing when the operator did not confirm.
std::optional<int> escolheQuadra(TFrmFilaEventos &fila, const QString &explicacao, const QString &filtro)
{
    FrmSelecionaCOMBO = new TFrmSelecionaCOMBO(&fila);
    FrmSelecionaCOMBO->lblInformacao->setText(explicacao);
    FrmSelecionaCOMBO->Label1->setText(QStringLiteral("Selecione a Quadra"));
    FrmSelecionaCOMBO->Label1->adjustSize();
    {
        ReservaConsulta quni(DM->quni);
        quni->Close();
        quni->setCommandtext(fila.SqlQuadras(filtro));
        FrmSelecionaCOMBO->cbItem->AddDataset(*quni, 1, 0, {}, false);
        quni->Close();
    }
    std::optional<int> escolhida;
    if (dialogos::executaModal(FrmSelecionaCOMBO) == QDialog::Accepted)
        escolhida = FrmSelecionaCOMBO->cbItem->RetornaCodigo();
    delete FrmSelecionaCOMBO;
    FrmSelecionaCOMBO = nullptr;
    return escolhida;
}

const QString kSemQuadra = QStringLiteral("Nenhuma quadra foi selecionada. Nada foi registrado.");
const QString kQuadraOcupada =
    QStringLiteral("A quadra escolhida acaba de ser ocupada por outra estação. Nada foi registrado; escolha outra quadra.");
const QString kQuadraMudou = QStringLiteral(
    "A quadra escolhida já foi liberada ou ocupada por outra equipe em outra estação. Nada foi registrado.");

QString sqlOcupacoes(const QString &condicao)
{
    return QStringLiteral("select CODACOMODACAO, CODIGO from SRRESERVAS where \"DATA\" = current_date and TIPORESERVA = 1 ") +
           condicao + QStringLiteral(" order by CODIGO");
}

// Locks the court's row for the rest of the transaction (entries and exits of one court run
// one after the other, whichever station makes them) and reads its open occupation rows of
// today into DM->SQL; false when either did not run.
bool travaEOcupacaoDaQuadra(int quadra)
{
    return DM->ConsultaNaEscrita(QStringLiteral("select CODIGO from SRACOMODACAO where CODIGO = ") + QString::number(quadra) +
                                 QStringLiteral(" with lock")) &&
           DM->ConsultaNaEscrita(sqlOcupacoes(QStringLiteral("and CODACOMODACAO = ") + QString::number(quadra)));
}

// The court's open occupation rows of today, as the transaction sees them now.
QList<int> ocupacaoDaQuadra(TFDQueryLegado &consulta, int quadra)
{
    QList<int> linhas;
    for (consulta.First(); !consulta.Eof(); consulta.Next())
        if (consulta.Fields(0).AsInteger() == quadra)
            linhas.append(consulta.Fields(1).AsInteger());
    return linhas;
}

} // namespace

void TFrmFilaEventos::RealizaEntradaClick()
{
    const QString evento = QString::number(evento_selecionado);
    QString categoria;
    QString equipe;
    {
        ReservaConsulta quni(DM->quni);
        quni->Close();
        quni->setCommandtext(QStringLiteral("select first 1 c2.categoria, c2.equipe, c2.codigo from cadastrados c2  where c2.evento = ") +
                             evento + QStringLiteral(" and C2.PAGO = 'F'") + QStringLiteral(" ORDER BY sorteio, codigo "));
        quni->Open();
        categoria = quni->FieldByName(QStringLiteral("categoria")).AsString();
        equipe = quni->FieldByName(QStringLiteral("equipe")).AsString();
        quni->Close();
    }

    const std::optional<int> quadra = escolheQuadra(
        *this, QStringLiteral("Confirme a quadra para ocupação do tipo: ") + categoria + QStringLiteral(" - Jogo: ") + equipe,
        QStringLiteral("Livres"));
    bool recarrega = true;
    if (quadra && *quadra <= 0) {
        // Confirmed without a court: nothing is recorded for a court that does not exist.
        dialogos::MostraMensagem(kSemQuadra);
    } else if (quadra) {
        QString recusa;
        const DesfechoEscrita desfecho = RepeteEmConflito(*DM, [&]() {
            DM->IniciaTransacao(9);
            // The court first, then the team: another station's entry to the same court waits
            // here, and finds the court taken once this one commits.
            if (!travaEOcupacaoDaQuadra(*quadra))
                return DesfechoDaFalha(*DM);
            if (!DM->SQL.IsEmpty()) {
                DM->DesfazTransacao();
                recusa = kQuadraOcupada;
                return DesfechoEscrita::Recusado;
            }
            // The team's waiting members, locked: none can be served, removed or drawn
            // elsewhere until this entry ends.
            if (!DM->ConsultaNaEscrita(QStringLiteral("select c2.categoria, c2.equipe, c2.codigo, c2.matricula  from cadastrados c2  where c2.evento = ") +
                         evento + QStringLiteral(" and C2.PAGO = 'F'") + QStringLiteral(" and c2.EQUIPE = ") + SqlAspas(equipe) +
                         QStringLiteral(" ORDER BY sorteio, codigo  with lock")))
                return DesfechoDaFalha(*DM);
            struct Membro { int codigo; int matricula; };
            QList<Membro> membros;
            for (; !DM->SQL.Eof(); DM->SQL.Next())
                membros.append({DM->SQL.FieldByName(QStringLiteral("codigo")).AsInteger(),
                                DM->SQL.FieldByName(QStringLiteral("matricula")).AsInteger()});
            if (membros.isEmpty() && !equipe.isEmpty()) {
                DM->DesfazTransacao();
                recusa = QStringLiteral("A equipe ") + equipe +
                         QStringLiteral(" não está mais na fila: outra estação já a chamou ou removeu. Nada foi registrado.");
                return DesfechoEscrita::Recusado;
            }
            for (const Membro &m : membros) {
                // Prepared once for the team; the audit trail shows each member's statement.
                DM->SQL.setCommandtext(QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ?"));
                DM->SQL.Params(0).AsInteger(m.codigo);
                DM->InstrucaoDoLog = QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ") +
                                     QString::number(m.codigo);
                if (!DM->ExecutaSqlCommit(true, false, QString(), 0))
                    return DesfechoDaFalha(*DM);
                // The locked read above does not make it so: a row it waited for, which another
                // station served meanwhile, comes back as it now is (a sorted read is not checked
                // against its condition again). The count tells; a member no longer waiting is
                // never put on a court.
                if (DM->SQL.RowsAffected() != 1) {
                    DM->DesfazTransacao();
                    recusa = QStringLiteral("A equipe ") + equipe +
                             QStringLiteral(" mudou em outra estação durante a entrada. Nada foi registrado.");
                    return DesfechoEscrita::Recusado;
                }

                DM->SQL.setCommandtext(QStringLiteral("INSERT INTO SRFICHARESERVA (\"DATA\", DATA_INI,  DATA_FIM, HORAINICIO, CONFIRMACAO_INSCRICAO, "
                                                      "ENTRADA, COTA, ACOM1, CODUSUARIO, TIPO  ) VALUES (current_date,current_date,current_date, "
                                                      "current_timestamp,current_timestamp,current_timestamp, ?,?,?,?)"));
                DM->SQL.Params(ProximoParametro(0)).AsInteger(m.matricula);
                DM->SQL.Params(ProximoParametro(-9999)).AsInteger(*quadra);
                DM->SQL.Params(ProximoParametro(-9999)).AsInteger(CodUsuario);
                if (!DM->ExecutaSqlCommit(true, false, QString(), 0)) // TIPO is given no value: stored null
                    return DesfechoDaFalha(*DM);

                DM->SQL.setCommandtext(QStringLiteral("INSERT INTO SRRESERVAS (CODACOMODACAO, COTA,  TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA)  "
                                                      "values (?,?,?, current_date, 1, 0) "));
                DM->SQL.Params(ProximoParametro(0)).AsInteger(*quadra);
                DM->SQL.Params(ProximoParametro(-9999)).AsInteger(m.matricula);
                DM->SQL.Params(ProximoParametro(-9999)).AsString(QStringLiteral("%1").arg(m.codigo, 6, 10, QLatin1Char('0')).mid(2, 3));
                if (!DM->ExecutaSqlCommit(true, false, QString(), 0))
                    return DesfechoDaFalha(*DM);
            }
            QList<int> inscricoes;
            for (const Membro &m : membros)
                inscricoes.append(m.codigo);
            if (!historicoFila::RegistraEntradaQuadra(*DM, inscricoes, *quadra, QString()))
                return DesfechoDaFalha(*DM);
            return DM->ExecutaSqlCommit(false, true, QString(), 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(*DM);
        });
        informaDesfecho(desfecho, recusa);
        // After a failure (the program ending, or the server gone) a reload would only fail again.
        recarrega = desfecho != DesfechoEscrita::Falha;
    }
    if (recarrega)
        CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

void TFrmFilaEventos::RegistraSadadeQuadra1Click()
{
    // The occupations the operator chooses from: the release applies to these rows only.
    QList<int> vistas;
    fb::ResultSet ocupacoes;
    {
        ReservaConsulta quni(DM->quni);
        quni->Close();
        quni->setCommandtext(sqlOcupacoes(QString()));
        quni->Open();
        ocupacoes = quni->Result();
        quni->Close();
    }
    const std::optional<int> quadra = escolheQuadra(*this, QStringLiteral("Confirme a quadra para liberação"), QStringLiteral("Ocupados"));
    bool recarrega = true;
    if (quadra && *quadra <= 0) {
        dialogos::MostraMensagem(kSemQuadra);
    } else if (quadra) {
        for (const auto &linha : ocupacoes.rows)
            if (linha[0].toInt() == *quadra)
                vistas.append(linha[1].toInt());
        QString recusa;
        const DesfechoEscrita desfecho = RepeteEmConflito(*DM, [&]() {
            DM->IniciaTransacao(9);
            if (!travaEOcupacaoDaQuadra(*quadra))
                return DesfechoDaFalha(*DM);
            // Released meanwhile, or released and taken by another team: not what was chosen.
            if (ocupacaoDaQuadra(DM->SQL, *quadra) != vistas) {
                DM->DesfazTransacao();
                recusa = kQuadraMudou;
                return DesfechoEscrita::Recusado;
            }
            DM->SQL.setCommandtext(QStringLiteral("UPDATE SRFICHARESERVA set horafim = current_timestamp,  data_fim = current_date, "
                                                  "cancelamento_inscricao = current_timestamp  where data_ini = current_date and "
                                                  "cancelamento_inscricao is null  and acom1 = ?"));
            DM->SQL.Params(ProximoParametro(0)).AsInteger(*quadra);
            if (!DM->ExecutaSqlCommit(true, false, QString(), 0))
                return DesfechoDaFalha(*DM);
            if (!historicoFila::RegistraSaidaQuadra(*DM, *quadra, QString()))
                return DesfechoDaFalha(*DM);
            DM->SQL.setCommandtext(QStringLiteral("UPDATE SRRESERVAS set tiporeserva = 9  where tiporeserva = 1 and CODACOMODACAO = ? and "
                                                  "\"DATA\" = current_date "));
            DM->SQL.Params(ProximoParametro(0)).AsInteger(*quadra);
            return DM->ExecutaSqlCommit(true, true, QString(), 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(*DM);
        });
        informaDesfecho(desfecho, recusa);
        // After a failure (the program ending, or the server gone) a reload would only fail again.
        recarrega = desfecho != DesfechoEscrita::Falha;
    }
    if (recarrega)
        CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

void TFrmFilaEventos::informaDesfecho(DesfechoEscrita desfecho, const QString &recusa)
{
    if (desfecho == DesfechoEscrita::Recusado)
        dialogos::MostraMensagem(recusa);
    else if (desfecho == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
}
