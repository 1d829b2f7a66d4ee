// The statements of court entry.

#include "data/fila/EntradaQuadra.h"

#include "common/LiteraisSql.h"
#include "data/EscritaConcorrente.h"
#include "data/HistoricoFila.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "data/fila/InstrucaoRegistrada.h"
#include "data/fila/OcupacaoQuadra.h"

using fila::detalhe::ExecutaRegistrando;

namespace entradaQuadra {

QString MensagemQuadraOcupada()
{
    return QStringLiteral("A quadra escolhida acaba de ser ocupada por outra estação. Nada foi registrado; escolha outra quadra.");
}

QString MensagemEquipeForaDaFila(const QString &equipe)
{
    return QStringLiteral("A equipe ") + equipe +
           QStringLiteral(" não está mais na fila: outra estação já a chamou ou removeu. Nada foi registrado.");
}

QString MensagemEquipeMudou(const QString &equipe)
{
    return QStringLiteral("A equipe ") + equipe + QStringLiteral(" mudou em outra estação durante a entrada. Nada foi registrado.");
}

EquipeDaVez LeEquipeDaVez(TDM &dm, int evento)
{
    ReservaConsulta reserva(dm.quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    quni.setCommandtext(QStringLiteral("select first 1 c2.categoria, c2.equipe, c2.codigo from cadastrados c2  where c2.evento = ? "
                                       "and C2.PAGO = 'F' ORDER BY sorteio, codigo "));
    quni.Params(0).AsInteger(evento);
    quni.Open();
    EquipeDaVez vez{quni.FieldByName(QStringLiteral("categoria")).AsString(), quni.FieldByName(QStringLiteral("equipe")).AsString()};
    quni.Close();
    return vez;
}

DesfechoFila Realiza(TDM &dm, int evento, const QString &equipe, int quadra)
{
    const QString formulario;
    DesfechoFila desfecho;
    desfecho.estado = RepeteEmConflito(dm, [&]() {
        dm.IniciaTransacao(9);
        // The court first, then the team: another station's entry to the same court waits
        // here, and finds the court taken once this one commits.
        if (!fila::detalhe::TravaEOcupacaoDaQuadra(dm, quadra))
            return DesfechoDaFalha(dm);
        if (!dm.SQL.IsEmpty()) {
            dm.DesfazTransacao();
            desfecho.recusa = MensagemQuadraOcupada();
            return DesfechoEscrita::Recusado;
        }
        // The team's waiting members, locked: none can be served, removed or drawn elsewhere
        // until this entry ends.
        dm.SQL.setCommandtext(QStringLiteral("select c2.categoria, c2.equipe, c2.codigo, c2.matricula  from cadastrados c2  where "
                                             "c2.evento = ? and C2.PAGO = 'F' and c2.EQUIPE = ? ORDER BY sorteio, codigo  with lock"));
        dm.SQL.Params(0).AsInteger(evento);
        dm.SQL.Params(1).AsString(equipe);
        if (!ExecutaRegistrando(dm,
                                QStringLiteral("select c2.categoria, c2.equipe, c2.codigo, c2.matricula  from cadastrados c2  where c2.evento = ") +
                                    QString::number(evento) + QStringLiteral(" and C2.PAGO = 'F'") + QStringLiteral(" and c2.EQUIPE = ") +
                                    SqlAspas(equipe) + QStringLiteral(" ORDER BY sorteio, codigo  with lock"),
                                false, formulario))
            return DesfechoDaFalha(dm);
        struct Membro {
            int codigo;
            int matricula;
        };
        QList<Membro> membros;
        for (; !dm.SQL.Eof(); dm.SQL.Next())
            membros.append({dm.SQL.FieldByName(QStringLiteral("codigo")).AsInteger(),
                            dm.SQL.FieldByName(QStringLiteral("matricula")).AsInteger()});
        if (membros.isEmpty() && !equipe.isEmpty()) {
            dm.DesfazTransacao();
            desfecho.recusa = MensagemEquipeForaDaFila(equipe);
            return DesfechoEscrita::Recusado;
        }
        for (const Membro &m : membros) {
            // Prepared once for the team; the audit trail shows each member's statement.
            dm.SQL.setCommandtext(QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ?"));
            dm.SQL.Params(0).AsInteger(m.codigo);
            if (!ExecutaRegistrando(dm,
                                    QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ") +
                                        QString::number(m.codigo),
                                    true, formulario))
                return DesfechoDaFalha(dm);
            // The locked read above does not make it so: a row it waited for, which another
            // station served meanwhile, comes back as it now is (a sorted read is not checked
            // against its condition again). The count tells; a member no longer waiting is
            // never put on a court.
            if (dm.SQL.RowsAffected() != 1) {
                dm.DesfazTransacao();
                desfecho.recusa = MensagemEquipeMudou(equipe);
                return DesfechoEscrita::Recusado;
            }

            // The audit trail has always shown these two with their markers.
            dm.SQL.setCommandtext(QStringLiteral("INSERT INTO SRFICHARESERVA (\"DATA\", DATA_INI,  DATA_FIM, HORAINICIO, CONFIRMACAO_INSCRICAO, "
                                                 "ENTRADA, COTA, ACOM1, CODUSUARIO, TIPO  ) VALUES (current_date,current_date,current_date, "
                                                 "current_timestamp,current_timestamp,current_timestamp, ?,?,?,?)"));
            dm.SQL.Params(0).AsInteger(m.matricula);
            dm.SQL.Params(1).AsInteger(quadra);
            dm.SQL.Params(2).AsInteger(CodUsuario);
            if (!dm.ExecutaSqlCommit(true, false, formulario, 0)) // TIPO is given no value: stored null
                return DesfechoDaFalha(dm);

            dm.SQL.setCommandtext(QStringLiteral("INSERT INTO SRRESERVAS (CODACOMODACAO, COTA,  TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA)  "
                                                 "values (?,?,?, current_date, 1, 0) "));
            dm.SQL.Params(0).AsInteger(quadra);
            dm.SQL.Params(1).AsInteger(m.matricula);
            dm.SQL.Params(2).AsString(QStringLiteral("%1").arg(m.codigo, 6, 10, QLatin1Char('0')).mid(2, 3));
            if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
                return DesfechoDaFalha(dm);
        }
        QList<int> inscricoes;
        for (const Membro &m : membros)
            inscricoes.append(m.codigo);
        if (!historicoFila::RegistraEntradaQuadra(dm, inscricoes, quadra, formulario))
            return DesfechoDaFalha(dm);
        return dm.ExecutaSqlCommit(false, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });
    if (desfecho.estado != DesfechoEscrita::Recusado)
        desfecho.recusa.clear();
    return desfecho;
}

} // namespace entradaQuadra
