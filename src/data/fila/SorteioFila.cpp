// The statements of the draw.

#include "data/fila/SorteioFila.h"

#include "common/Permutacao.h"
#include "data/EscritaConcorrente.h"
#include "data/HistoricoSorteios.h"
#include "data/Operador.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "data/fila/InstrucaoRegistrada.h"

#include <algorithm>
#include <optional>

using fila::detalhe::ExecutaRegistrando;

namespace sorteioFila {

namespace {

const QString kSqlJaSorteado = QStringLiteral("select first 1 1 from cadastrados where evento = ? and coalesce(sorteio, 0) > 0 ");

QString textoJaSorteado(int evento)
{
    return QStringLiteral("select first 1 1 from cadastrados where evento = ") + QString::number(evento) +
           QStringLiteral(" and coalesce(sorteio, 0) > 0 ");
}

} // namespace

QString MensagemJaSorteado()
{
    return QStringLiteral("Já foi realizado sorteio para estas inscrições");
}

QString MensagemSorteioDesfeito()
{
    // The write path's words for a write group it undid.
    return TDM::kMensagemOperacoesDesfeitas;
}

bool JaSorteado(TDM &dm, int evento)
{
    ReservaConsulta reserva(dm.quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    quni.setCommandtext(kSqlJaSorteado);
    quni.Params(0).AsInteger(evento);
    quni.Open();
    const bool sorteado = !quni.IsEmpty();
    quni.Close();
    return sorteado;
}

DesfechoFila Sorteia(TDM &dm, int evento, QVector<int> &sorteados, const QString &formulario)
{
    const QString e = QString::number(evento);
    // Each group first locks the location's row, so draws of one location run one after the
    // other, and then checks that no other station has drawn meanwhile.
    const auto travaEConfere = [&]() -> std::optional<DesfechoEscrita> {
        dm.IniciaTransacao(9);
        dm.SQL.setCommandtext(QStringLiteral("select CODIGO from EVENTOS where CODIGO = ? with lock"));
        dm.SQL.Params(0).AsInteger(evento);
        if (!ExecutaRegistrando(dm, QStringLiteral("select CODIGO from EVENTOS where CODIGO = ") + e + QStringLiteral(" with lock"),
                                false, formulario))
            return DesfechoDaFalha(dm);
        dm.SQL.setCommandtext(kSqlJaSorteado);
        dm.SQL.Params(0).AsInteger(evento);
        if (!ExecutaRegistrando(dm, textoJaSorteado(evento), false, formulario))
            return DesfechoDaFalha(dm);
        if (!dm.SQL.IsEmpty()) {
            dm.DesfazTransacao();
            return DesfechoEscrita::Recusado;
        }
        return std::nullopt;
    };

    DesfechoFila desfecho;
    desfecho.estado = RepeteEmConflito(dm, [&]() {
        if (const auto parada = travaEConfere())
            return *parada;
        dm.SQL.setCommandtext(QStringLiteral("update cadastrados set sorteio = '0' where evento  = ?"));
        dm.SQL.Params(0).AsInteger(evento);
        dm.InstrucaoDoLog = QStringLiteral("update cadastrados set sorteio = '0' where evento  = ") + e;
        const bool gravou = dm.ExecutaSqlCommit(true, true, formulario, 0);
        dm.InstrucaoDoLog.clear();
        return gravou ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });

    if (desfecho.estado == DesfechoEscrita::Gravado) {
        {
            // The count of the location's entries is still taken first, as the draw always has;
            // the positions below follow the rows actually read, which may differ from it.
            ReservaConsulta reserva(dm.quni);
            TFDQueryLegado &quni = *reserva;
            quni.Close();
            quni.setCommandtext(QStringLiteral("select count(*) from cadastrados where evento  = ?"));
            quni.Params(0).AsInteger(evento);
            quni.Open();
            quni.Close();
        }

        desfecho.estado = RepeteEmConflito(dm, [&]() {
            if (const auto parada = travaEConfere())
                return *parada;
            // The rows as they are now, each locked as it is read: a removal or a court entry of
            // another station waits for the draw instead of taking a row away between its
            // reading and its numbering (removals do not take the location's row).
            dm.SQL.setCommandtext(QStringLiteral("select Codigo, Equipe, Nome from cadastrados where evento  = ? with lock"));
            dm.SQL.Params(0).AsInteger(evento);
            if (!ExecutaRegistrando(dm,
                                    QStringLiteral("select Codigo, Equipe, Nome from cadastrados where evento  = ") + e +
                                        QStringLiteral(" with lock"),
                                    false, formulario))
                return DesfechoDaFalha(dm);
            struct Linha {
                int codigo;
                QString equipe, nome;
            };
            QList<Linha> linhas;
            for (; !dm.SQL.Eof(); dm.SQL.Next())
                linhas.append({dm.SQL.Fields(0).AsInteger(), dm.SQL.Fields(1).AsString(), dm.SQL.Fields(2).AsString()});
            // Entry order is the code's (given by the generator as entries are made); sorted
            // here rather than in the statement, whose locking read stays as it was.
            std::sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.codigo < b.codigo; });
            QList<int> codigos;
            QStringList equipes, nomes;
            for (const Linha &l : linhas) {
                codigos.append(l.codigo);
                equipes.append(l.equipe);
                nomes.append(l.nome);
            }

            // Every row read gets a distinct position 1..N, N being the rows actually read. The
            // draw is of the teams, each as likely to head the queue whatever its size, from a
            // seed of the system's random source recorded with it; a team's entries follow
            // one another in entry order.
            const int n = static_cast<int>(codigos.size());
            const quint64 semente = permutacao::semente();
            sorteados = permutacao::posicoesPorEquipe(equipes, semente);

            // One prepared update for every row; the audit trail still shows each row's statement
            // with its values.
            dm.SQL.setCommandtext(QStringLiteral("update cadastrados set sorteio = ? where Codigo = ?"));
            for (int k = 0; k < n; ++k) {
                dm.SQL.Params(0).AsInteger(sorteados[k]);
                dm.SQL.Params(1).AsInteger(codigos[k]);
                if (!ExecutaRegistrando(dm,
                                        QStringLiteral("update cadastrados set sorteio = ") + QString::number(sorteados[k]) +
                                            QStringLiteral(" where Codigo = ") + QString::number(codigos[k]),
                                        true, formulario))
                    return DesfechoDaFalha(dm);
                if (dm.SQL.RowsAffected() != 1) {
                    // A position that lands on no row would be recorded for an entry the queue
                    // no longer holds: nothing of the draw stays.
                    dm.DesfazTransacao();
                    sorteados.clear();
                    operador::MostraMensagem(MensagemSorteioDesfeito());
                    return DesfechoEscrita::Falha;
                }
            }
            // A location without entries changes nothing: no record of a draw of nothing.
            if (n > 0 && !historicoSorteios::Grava(dm, evento, semente, codigos, sorteados, nomes, formulario))
                return DesfechoDaFalha(dm);
            return dm.ExecutaSqlCommit(false, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
        });
    }
    if (desfecho.estado == DesfechoEscrita::Recusado)
        desfecho.recusa = MensagemJaSorteado();
    return desfecho;
}

} // namespace sorteioFila
