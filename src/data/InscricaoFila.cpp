// The texts of a queue entry: the queue table's columns as the database has them, widened
// where older club databases made the name narrower than the member register's, and the
// check that an entry's name, team and category fit before anything is written.

#include "data/UDM.h"

#include "common/LogDebug.h"
#include "data/Operador.h"
#include "data/TextosGravaveis.h"
#include "data/fila/InscricaoMembro.h"
#include "fb/Error.h"

void TDM::AjustaColunasDaFila()
{
    LargurasFila.clear();
    fb::Connection &conexao = SQLConnection1.Conexao();
    try {
        LargurasFila = LargurasDasColunas(conexao, QStringLiteral("CADASTRADOS"));
        const int nomeSocio = LargurasDasColunas(conexao, QStringLiteral("ASS001")).value(QStringLiteral("NOMEDOTITULAR"));
        const int nomeFila = LargurasFila.value(QStringLiteral("NOME"));
        if (nomeFila <= 0 || nomeSocio <= nomeFila)
            return;
        // A member's name that fits the register fits the queue. Widening keeps every stored
        // name; the width comes from the catalogue, never from outside.
        fb::Transaction ddl(conexao);
        TFDQueryLegado alarga(&conexao, &ddl);
        ddl.start();
        alarga.setCommandtext(QStringLiteral("alter table cadastrados alter column Nome type varchar(") +
                              QString::number(nomeSocio) + QLatin1Char(')'));
        alarga.ExecSQL();
        ddl.commit();
        LargurasFila = LargurasDasColunas(conexao, QStringLiteral("CADASTRADOS"));
    } catch (const std::exception &erro) {
        // Another station may hold the table, or the user may not own it: the queue keeps its
        // width and the check of each entry uses the width the database really has.
        if (ModoDebug)
            GravaLogDebug(QStringLiteral("Coluna Nome de cadastrados não alargada: ") + QString::fromLocal8Bit(erro.what()), true);
    }
}

bool TDM::VerificaTextosInscricao(const QString &Nome, const QString &Equipe, const QString &Categoria)
{
    const QString recusa = inscricaoMembro::RecusaDosTextos(*this, Nome, Equipe, Categoria);
    if (!recusa.isEmpty())
        operador::MostraMensagem(recusa);
    return recusa.isEmpty();
}
