/*
 * Checks the club database by running a fixed list of queries in which a returned row is a
 * violation. A single connection serves them all, one after another, and each yields a named
 * result with its row count and a few rows as text. An invariant that holds is also listed, with a
 * count of zero.
 */
#include "Invariantes.h"

#include "fb/Statement.h"

namespace {

struct Consulta {
    const char *nome;
    // Each row is one violation; its columns describe it.
    const char *sql;
};

// The order here is the order of the report. Query 2 groups occupations by court and exit
// transaction; the left join gives open ones a null exit, and nulls fall into one group, so two
// open entries on a court by transactions 10 and 11 produce one row. The 3a to 3d queries come in
// pairs because each looks for missing partners in one direction only.
const Consulta kConsultas[] = {
    {"1. no member waiting twice in one location",
     "select evento, matricula, count(*) from cadastrados where PAGO = 'F' "
     "group by evento, matricula having count(*) > 1"},
    {"2. no court held by two teams",
     "select e.QUADRA, s.TRANSACAO, list(distinct e.TRANSACAO) from VERIFICA_ENTRADA_QUADRA e "
     "left join VERIFICA_SAIDA_QUADRA s on s.RESERVA = e.RESERVA "
     "group by e.QUADRA, s.TRANSACAO having count(distinct e.TRANSACAO) > 1"},
    {"3a. every called entry has its usage record",
     "select c.CODIGO, c.MATRICULA, c.TRANSACAO from VERIFICA_CHAMADA c where not exists "
     "(select 1 from VERIFICA_FICHA f where f.TRANSACAO = c.TRANSACAO and f.COTA = c.MATRICULA)"},
    {"3b. every usage record has a called entry",
     "select f.FICHA, f.COTA, f.TRANSACAO from VERIFICA_FICHA f where not exists "
     "(select 1 from VERIFICA_CHAMADA c where c.TRANSACAO = f.TRANSACAO and c.MATRICULA = f.COTA)"},
    {"3c. every called entry has its court occupation",
     "select c.CODIGO, c.MATRICULA, c.TRANSACAO from VERIFICA_CHAMADA c where not exists "
     "(select 1 from VERIFICA_ENTRADA_QUADRA e where e.TRANSACAO = c.TRANSACAO and e.COTA = c.MATRICULA)"},
    {"3d. every court occupation has a called entry",
     "select e.RESERVA, e.COTA, e.TRANSACAO from VERIFICA_ENTRADA_QUADRA e where not exists "
     "(select 1 from VERIFICA_CHAMADA c where c.TRANSACAO = e.TRANSACAO and c.MATRICULA = e.COTA)"},
    {"3e. every called entry still exists, called",
     "select c.CODIGO, c.MATRICULA, c.TRANSACAO from VERIFICA_CHAMADA c where not exists "
     "(select 1 from cadastrados x where x.CODIGO = c.CODIGO and x.PAGO = 'T')"},
    {"4. distinct draw positions in each location",
     "select evento, sorteio, count(*) from cadastrados where sorteio > 0 group by evento, sorteio having count(*) > 1"},
};

} // namespace

// Errors from attaching or querying are not caught here, so the caller gets either the whole list
// or an exception.
QList<Invariante> verificaBanco(const fb::ConnectionParams &clube)
{
    fb::Connection c;
    c.attach(clube);
    QList<Invariante> resultado;
    for (const Consulta &consulta : kConsultas) {
        fb::Statement s(c);
        s.prepare(QString::fromLatin1(consulta.sql));
        const fb::ResultSet linhas = s.execute();
        Invariante inv;
        inv.nome = QString::fromLatin1(consulta.nome);
        // Rows are counted, not the records behind them: one member waiting three times in a
        // location is one violation.
        inv.violacoes = static_cast<int>(linhas.rows.size());
        // 12 rows give a count of 12 but only the first 5 as examples.
        for (size_t i = 0; i < linhas.rows.size() && i < 5; ++i) {
            QStringList colunas;
            for (const fb::Value &v : linhas.rows[i])
                colunas << (v.isNull() ? QStringLiteral("null") : v.toString());
            inv.exemplos << colunas.join(QStringLiteral(", "));
        }
        resultado << inv;
    }
    c.detach();
    return resultado;
}
