// The SQL of the draws' record: written in the draw's write group as bookkeeping beside it
// (no audit rows of its own, as the queue's history), read for the history.

#include "data/HistoricoSorteios.h"

#include "data/UDM.h"

#include <QSysInfo>
#include <algorithm>

namespace historicoSorteios {

// Writing stores one SORTEIOS row with the seed, then one SORTEIOS_ORDEM row per entry, tied
// together by a generator number; reading joins them back into one object per draw. Both sides
// first ask the catalogue whether SORTEIOS_ORDEM has a NOME column and pick their SQL by the
// answer. Writing goes through the shared dm.SQL and pairs each insert with a literal copy in
// dm.InstrucaoDoLog, so a changed column must be changed in both. Reading uses a query of its own.
QString NomeEstacao(const TDM &dm)
{
    QString nome = QSysInfo::machineHostName();
    if (!dm.IdentificacaoEstacaoTrabalho.isEmpty())
        nome += QStringLiteral(" (") + dm.IdentificacaoEstacaoTrabalho + QLatin1Char(')');
    // The cut falls on the joined text, so a long host name can push out part or all of the
    // identity, closing parenthesis included.
    return nome.left(60);
}

namespace {

// Firebird stores unquoted identifiers in upper case, so both names are compared in upper case.
const QString kSqlTemNome = QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = 'SORTEIOS_ORDEM' "
                                           "and rdb$field_name = 'NOME'");

} // namespace

bool Grava(TDM &dm, int evento, quint64 semente, const QList<int> &codigos, const QVector<int> &posicoes,
           const QStringList &nomes, const QString &formulario)
{
    // Asked at every draw: another station may have added the column since this one connected.
    if (!dm.ConsultaNaEscrita(kSqlTemNome, formulario))
        return false;
    // Kept now because the next statement on dm.SQL replaces this result.
    const bool comNome = !dm.SQL.IsEmpty();
    // The number is taken before the insert because the rows of both tables need it. Generators
    // stand outside transactions, so a draw rolled back leaves a gap in the numbering.
    if (!dm.ConsultaNaEscrita(QStringLiteral("select gen_id(gen_sorteios, 1) from rdb$database"), formulario) ||
        dm.SQL.IsEmpty())
        return false;
    const int sorteio = dm.SQL.Fields(0).AsInteger();
    const QString estacao = NomeEstacao(dm);
    // Kept as decimal text because the upper half of quint64 does not fit a signed 64-bit column;
    // Le turns it back with toULongLong.
    const QString textoSemente = QString::number(semente);

    dm.SQL.setCommandtext(QStringLiteral("insert into SORTEIOS (CODIGO, MOMENTO, ESTACAO, EVENTO, SEMENTE) "
                                         "values (?, current_timestamp, ?, ?, ?)"));
    dm.SQL.Params(0).AsInteger(sorteio);
    dm.SQL.Params(1).AsString(estacao);
    dm.SQL.Params(2).AsInteger(evento);
    dm.SQL.Params(3).AsString(textoSemente);
    // The text carries literals, so quotes are doubled on a copy: D'Avila becomes 'D''Avila' here
    // while the bound parameter keeps the plain name.
    dm.InstrucaoDoLog = QStringLiteral("insert into SORTEIOS (CODIGO, MOMENTO, ESTACAO, EVENTO, SEMENTE) values (%1, "
                                       "current_timestamp, '%2', %3, '%4')")
                            .arg(sorteio)
                            .arg(QString(estacao).replace(QLatin1Char('\''), QStringLiteral("''")))
                            .arg(evento)
                            .arg(textoSemente);
    if (!dm.ExecutaSemRegistro(formulario))
        return false;

    // Set once before the loop, which only rebinds the parameters for each entry.
    dm.SQL.setCommandtext(comNome ? QStringLiteral("insert into SORTEIOS_ORDEM (SORTEIO, INSCRICAO, POSICAO, NOME) values (?, ?, ?, ?)")
                                  : QStringLiteral("insert into SORTEIOS_ORDEM (SORTEIO, INSCRICAO, POSICAO) values (?, ?, ?)"));
    // Index k joins the lists: codigos[k] received posicoes[k]. The shorter of these two ends the
    // loop.
    for (int k = 0; k < codigos.size() && k < posicoes.size(); ++k) {
        dm.SQL.Params(0).AsInteger(sorteio);
        dm.SQL.Params(1).AsInteger(codigos[k]);
        dm.SQL.Params(2).AsInteger(posicoes[k]);
        QString log = QStringLiteral("insert into SORTEIOS_ORDEM (SORTEIO, INSCRICAO, POSICAO%1) values (%2, %3, %4")
                          .arg(comNome ? QStringLiteral(", NOME") : QString())
                          .arg(sorteio)
                          .arg(codigos[k])
                          .arg(posicoes[k]);
        if (comNome) {
            // value(k) gives an empty string when nomes is shorter, where an index would run out
            // of range.
            const QString nome = nomes.value(k).left(100);
            dm.SQL.Params(3).AsString(nome);
            log += QStringLiteral(", '") + QString(nome).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        }
        dm.InstrucaoDoLog = log + QLatin1Char(')');
        if (!dm.ExecutaSemRegistro(formulario))
            return false;
    }
    return true;
}

// The inner join means a draw without order rows is not returned.
QList<SorteioRegistrado> Le(TDM &dm, int evento)
{
    QList<SorteioRegistrado> sorteios;
    TFDQueryLegado q(&dm.SQLConnection1.Conexao());
    q.setCommandtext(kSqlTemNome);
    q.Open();
    const bool comNome = !q.IsEmpty();
    q.Close();
    // A record made before the names were kept shows the name of an entry still in the queue.
    q.setCommandtext(QStringLiteral("select s.CODIGO, s.MOMENTO, s.ESTACAO, s.SEMENTE, o.INSCRICAO, o.POSICAO, ") +
                     (comNome ? QStringLiteral("coalesce(o.NOME, c.Nome) ") : QStringLiteral("c.Nome ")) +
                     QStringLiteral("from SORTEIOS s join SORTEIOS_ORDEM o on o.SORTEIO = s.CODIGO "
                                    "left join cadastrados c on c.codigo = o.INSCRICAO "
                                    "where s.EVENTO = ? order by s.MOMENTO desc, s.CODIGO desc, o.POSICAO"));
    q.Params(0).AsInteger(evento);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const int codigo = q.Fields(0).AsInteger();
        // The ordering keeps a draw's rows together, even for draws of the same moment, so
        // comparing with the last one is enough: codes 8, 8, 7 give two draws, the first with two
        // positions.
        if (sorteios.isEmpty() || sorteios.last().codigo != codigo) {
            SorteioRegistrado s;
            s.codigo = codigo;
            s.momento = q.Fields(1).AsDateTime();
            s.estacao = q.Fields(2).AsString();
            s.evento = evento;
            s.semente = q.Fields(3).AsString().toULongLong();
            sorteios.append(s);
        }
        sorteios.last().ordem.append({q.Fields(4).AsInteger(), q.Fields(5).AsInteger(), q.Fields(6).AsString()});
    }
    q.Close();
    return sorteios;
}

} // namespace historicoSorteios
