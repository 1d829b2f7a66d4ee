// The SQL of the queue's history.

#include "data/HistoricoFila.h"

#include "data/UDM.h"

#include <QDateTime>

namespace historicoFila {

QString MensagemSemHistorico()
{
    return QStringLiteral("Este banco de dados não tem o histórico da fila e os tempos de jogo (tabelas HISTORICO_FILA e "
                          "LIMITES_TEMPO_JOGO), ou este usuário não pode gravá-los. Peça ao responsável pelo banco de dados "
                          "que conecte o programa uma vez com o usuário dono do banco, ou que libere essas tabelas.");
}

bool RegistraEntrada(TDM &dm, int inscricao, int evento, int matricula, const QString &nome, const QString &equipe,
                     const QString &categoria, const QString &formulario, int dependente)
{
    if (!dm.ExisteHistoricoFila)
        return true;
    // The history's columns are as wide as the queue's were made; a wider queue column (the
    // name follows the member register's) is cut here rather than lose the entry.
    const QString n = nome.left(100), e = equipe.left(40), c = categoria.left(40);
    const bool comDependente = dm.ExisteDependenteFila && dependente > 0;
    dm.SQL.setCommandtext(comDependente
                              ? QStringLiteral("update or insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, "
                                               "ENTRADA_FILA, DEPENDENTE) values (?, ?, ?, ?, ?, ?, current_timestamp, ?) matching (INSCRICAO)")
                              : QStringLiteral("update or insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, "
                                               "ENTRADA_FILA) values (?, ?, ?, ?, ?, ?, current_timestamp) matching (INSCRICAO)"));
    dm.SQL.Params(0).AsInteger(inscricao);
    dm.SQL.Params(1).AsInteger(evento);
    dm.SQL.Params(2).AsInteger(matricula);
    dm.SQL.Params(3).AsString(n);
    dm.SQL.Params(4).AsString(e);
    dm.SQL.Params(5).AsString(c);
    if (comDependente)
        dm.SQL.Params(6).AsInteger(dependente);
    return dm.ExecutaSemRegistro(formulario);
}

namespace {

// Runs the statement set in dm.SQL with no audit row of its own; an error shows `textoDoLog`,
// the statement with its values spelled out.
bool executaSemRegistro(TDM &dm, const QString &textoDoLog, const QString &formulario)
{
    dm.InstrucaoDoLog = textoDoLog;
    const bool executou = dm.ExecutaSemRegistro(formulario);
    dm.InstrucaoDoLog.clear(); // not run (the group had ended): not the next statement's text
    return executou;
}

} // namespace

bool RegistraEntradaQuadra(TDM &dm, const QList<int> &inscricoes, int quadra, const QString &formulario)
{
    if (!dm.ExisteHistoricoFila || inscricoes.isEmpty())
        return true;
    QStringList codigos;
    for (int i : inscricoes)
        codigos.append(QString::number(i));
    const QString lista = codigos.join(QLatin1Char(','));
    const QString marcadores = QStringList(inscricoes.size(), QStringLiteral("?")).join(QLatin1Char(','));
    const QString semHistorico =
        QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA) "
                       "select c.codigo, c.Evento, c.Matricula, substring(c.Nome from 1 for 100), substring(c.Equipe from 1 for 40), "
                       "substring(c.Categoria from 1 for 40) from cadastrados c where c.codigo in (%1) and not exists "
                       "(select 1 from HISTORICO_FILA h where h.INSCRICAO = c.codigo)");
    dm.SQL.setCommandtext(semHistorico.arg(marcadores));
    for (int i = 0; i < inscricoes.size(); ++i)
        dm.SQL.Params(i).AsInteger(inscricoes[i]);
    if (!executaSemRegistro(dm, semHistorico.arg(lista), formulario))
        return false;
    // One statement, so the members of the game share its moment.
    const QString sql = QStringLiteral("update HISTORICO_FILA h set QUADRA = %1, ENTRADA_QUADRA = current_timestamp, SAIDA_QUADRA = null, "
                                       "LIMITE_MINUTOS = (select l.MINUTOS from LIMITES_TEMPO_JOGO l where l.EVENTO = h.EVENTO and "
                                       "l.CATEGORIA = h.CATEGORIA) where INSCRICAO in (%2)");
    dm.SQL.setCommandtext(sql.arg(QStringLiteral("?"), marcadores));
    dm.SQL.Params(0).AsInteger(quadra);
    for (int i = 0; i < inscricoes.size(); ++i)
        dm.SQL.Params(i + 1).AsInteger(inscricoes[i]);
    return executaSemRegistro(dm, sql.arg(QString::number(quadra), lista), formulario);
}

bool RegistraSaidaQuadra(TDM &dm, int quadra, const QString &formulario)
{
    if (!dm.ExisteHistoricoFila)
        return true;
    // The latest game of the court is the one on it. An older one still open (its court
    // released by another program, or a game left on court past midnight) stays open: when it
    // ended is not known, and now would be wrong.
    const QString sql = QStringLiteral("update HISTORICO_FILA set SAIDA_QUADRA = current_timestamp where QUADRA = %1 and "
                                       "SAIDA_QUADRA is null and ENTRADA_QUADRA = (select max(ENTRADA_QUADRA) from "
                                       "HISTORICO_FILA where QUADRA = %1 and SAIDA_QUADRA is null)");
    dm.SQL.setCommandtext(sql.arg(QStringLiteral("?")));
    dm.SQL.Params(0).AsInteger(quadra);
    dm.SQL.Params(1).AsInteger(quadra);
    return executaSemRegistro(dm, sql.arg(quadra), formulario);
}

QHash<int, JogoEmQuadra> LeJogosEmQuadra(TDM &dm, TFDQueryLegado &consulta, int evento)
{
    QHash<int, JogoEmQuadra> jogos;
    if (!dm.ExisteHistoricoFila)
        return jogos;
    consulta.Close();
    consulta.setCommandtext(QStringLiteral("select h.QUADRA, h.CATEGORIA, h.NOME, l.MINUTOS, h.ENTRADA_QUADRA from HISTORICO_FILA h "
                                           "left join LIMITES_TEMPO_JOGO l on l.EVENTO = h.EVENTO and l.CATEGORIA = h.CATEGORIA "
                                           "where h.EVENTO = ? and h.ENTRADA_QUADRA >= current_date and h.SAIDA_QUADRA is null "
                                           "order by h.QUADRA, h.ENTRADA_QUADRA desc, h.INSCRICAO"));
    consulta.Params(0).AsInteger(evento);
    consulta.Open();
    // A game whose court was released by another program stays open here: the latest game of
    // each court is the one on it.
    QHash<int, QDateTime> inicioDoJogo;
    for (; !consulta.Eof(); consulta.Next()) {
        const int quadra = consulta.Fields(0).AsInteger();
        const QDateTime inicio = consulta.Fields(4).AsDateTime();
        const auto visto = inicioDoJogo.constFind(quadra);
        if (visto != inicioDoJogo.cend() && *visto != inicio)
            continue;
        inicioDoJogo.insert(quadra, inicio);
        JogoEmQuadra &jogo = jogos[quadra];
        jogo.categoria = consulta.Fields(1).AsString();
        jogo.limiteMinutos = consulta.Fields(3).IsNull() ? 0 : consulta.Fields(3).AsInteger();
        jogo.nomes.append(consulta.Fields(2).AsString());
    }
    consulta.Close();
    return jogos;
}

} // namespace historicoFila
