// This program's own objects in the club database: a database made before them gets them
// when the program connects.

#include "data/UDM.h"

#include "common/LogDebug.h"

#include "db/DatabaseSchemas.h"

void TDM::AcrescentaObjetosProprios()
{
    fb::Connection &conexao = SQLConnection1.Conexao();
    try {
        const QStringList criados = db::addMissingOwnObjects(conexao);
        if (ModoDebug && !criados.isEmpty())
            GravaLogDebug(QStringLiteral("Objetos acrescentados ao banco de dados: ") + criados.join(QStringLiteral(", ")), true);
    } catch (const std::exception &erro) {
        // The user may not own the database: the program works without the history.
        if (ModoDebug)
            GravaLogDebug(QStringLiteral("Objetos do programa não acrescentados ao banco de dados: ") + QString::fromLocal8Bit(erro.what()),
                      true);
    }
    try {
        TFDQueryLegado q(&conexao);
        q.setCommandtext(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name in "
                                        "('HISTORICO_FILA', 'LIMITES_TEMPO_JOGO')"));
        q.Open();
        ExisteHistoricoFila = q.Fields(0).AsInteger() == 2;
        q.Close();
    } catch (const std::exception &) {
        ExisteHistoricoFila = false;
    }
}
