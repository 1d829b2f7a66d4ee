// This program's own objects in the club database: a database made before them gets them
// when the program connects.

#include "data/UDM.h"

#include "common/LogDebug.h"
#include "db/DatabaseSchemas.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QThread>

namespace {

// How many of the groups of statements (that touch no row) this connection's user may run, in
// order: a group counts when all its statements run and the groups before it counted. One
// transaction, rolled back.
int gruposExecutaveis(fb::Connection &conexao, std::initializer_list<std::initializer_list<const char *>> grupos)
{
    fb::Transaction prova(conexao);
    prova.start();
    int executaveis = 0;
    try {
        for (const auto &grupo : grupos) {
            for (const char *sql : grupo) {
                fb::Statement st(conexao, prova);
                st.prepare(QString::fromLatin1(sql));
                st.execute(prova);
            }
            ++executaveis;
        }
    } catch (const std::exception &) {
    }
    prova.rollback();
    return executaveis;
}

} // namespace

void TDM::AcrescentaObjetosProprios()
{
    fb::Connection &conexao = SQLConnection1.Conexao();
    // Another station starting on the same older database may be creating them at this moment:
    // its creation is then waited for once.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            const QStringList criados = db::addMissingOwnObjects(conexao);
            if (ModoDebug && !criados.isEmpty())
                GravaLogDebug(QStringLiteral("Objetos acrescentados ao banco de dados: ") + criados.join(QStringLiteral(", ")), true);
            break;
        } catch (const std::exception &erro) {
            // The user may not own the database: the program works without the history.
            if (ModoDebug)
                GravaLogDebug(QStringLiteral("Objetos do programa não acrescentados ao banco de dados: ") +
                                  QString::fromLocal8Bit(erro.what()),
                              true);
            if (tentativa == 0)
                QThread::msleep(1000);
        }
    }
    try {
        // Whether this connection's user may read and write the history and the limits; then
        // the dependant's column, the last addition: a user who may not alter the table
        // (another owner) keeps the history without it.
        const int executaveis = gruposExecutaveis(
            conexao, {{"update HISTORICO_FILA set NOME = NOME where 1 = 0",
                       "insert into HISTORICO_FILA (INSCRICAO, EVENTO) select 0, 0 from rdb$database where 1 = 0",
                       "update LIMITES_TEMPO_JOGO set MINUTOS = MINUTOS where 1 = 0",
                       "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) select 0, '', 1 from rdb$database where 1 = 0",
                       "delete from LIMITES_TEMPO_JOGO where 1 = 0"},
                      {"update HISTORICO_FILA set DEPENDENTE = DEPENDENTE where 1 = 0",
                       "select DEPENDENTE from HISTORICO_FILA where 1 = 0"}});
        ExisteHistoricoFila = executaveis >= 1;
        ExisteDependenteFila = executaveis >= 2;
    } catch (const std::exception &) {
        ExisteHistoricoFila = false;
        ExisteDependenteFila = false;
    }
}
