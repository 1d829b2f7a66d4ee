// This program's own objects in the club database: a database made before them gets them
// when the program connects.

#include "data/UDM.h"

#include "common/LogDebug.h"
#include "db/DatabaseSchemas.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QThread>

namespace {

// Whether this connection's user may run the statements (that touch no row): the transaction
// is rolled back.
bool podeExecutar(fb::Connection &conexao, std::initializer_list<const char *> sqls)
{
    fb::Transaction prova(conexao);
    prova.start();
    try {
        for (const char *sql : sqls) {
            fb::Statement st(conexao, prova);
            st.prepare(QString::fromLatin1(sql));
            st.execute(prova);
        }
    } catch (const std::exception &) {
        prova.rollback();
        return false;
    }
    prova.rollback();
    return true;
}

// Whether this connection's user may read and write the history and the limits.
bool podeUsarHistorico(fb::Connection &conexao)
{
    return podeExecutar(conexao, {"update HISTORICO_FILA set NOME = NOME where 1 = 0",
                                  "insert into HISTORICO_FILA (INSCRICAO, EVENTO) select 0, 0 from rdb$database where 1 = 0",
                                  "update LIMITES_TEMPO_JOGO set MINUTOS = MINUTOS where 1 = 0",
                                  "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) select 0, '', 1 from rdb$database where 1 = 0",
                                  "delete from LIMITES_TEMPO_JOGO where 1 = 0"});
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
        ExisteHistoricoFila = podeUsarHistorico(conexao);
        // The dependant's column is the last addition: a user who may not alter the table
        // (another owner) keeps the history without it.
        ExisteDependenteFila = ExisteHistoricoFila &&
                               podeExecutar(conexao, {"update HISTORICO_FILA set DEPENDENTE = DEPENDENTE where 1 = 0",
                                                      "select DEPENDENTE from HISTORICO_FILA where 1 = 0"});
    } catch (const std::exception &) {
        ExisteHistoricoFila = false;
        ExisteDependenteFila = false;
    }
}
