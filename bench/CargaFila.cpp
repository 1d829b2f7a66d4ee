// Loading a queue of 60 entries with photos on the board, against its floor: the same
// statements and thumbnail decodes without any widget.

#include "Medicao.h"

#include "common/ui/Aplicacao.h"
#include "common/Implantacao.h"
#include "common/JpegCodec.h"
#include "common/Programa.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"
#include "fb/Statement.h"
#include "queue/UFilaEventos.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

// Builds a throwaway demo club in a temporary folder, starts the data module on it, queues 60
// unpaid entries at location 1 and times two things one after the other. The first is the board
// rebuilding its cards; the second is the bare reads behind them, run on the same connection. The
// data module must have finished its settings before the queue is written, and the queue must be
// in place before either timing starts.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first; a
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());

    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta.path();
    opcoes.settingsFile = pasta.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = 120;
    demo::buildDemo(opcoes);

    TDM dm;
    DM = &dm;
    dm.DataModuleCreate({QStringLiteral("FilaEventos")});
    // The settings complete while events are processed, so the wait pumps the loop in slices of up
    // to 20 ms; a requested termination ends it too.
    while (!dm.Configuracoes_realizadas && !aplicacao::terminoSolicitado())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // A queue of 60 entries in location 1 (teams of four), after the demo's own entries are served.
    {
        TFDQueryLegado q(&dm.SQLConnection1.Conexao());
        q.setCommandtext(QStringLiteral("update cadastrados set PAGO = 'T'"));
        q.ExecSQL();
        // Integer division forms the teams: numbers 4 to 7 all give '1', 8 to 11 give '2'. With
        // sorteio 0 throughout, codigo alone decides the queue order.
        q.setCommandtext(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO) "
                                        "select first 60 1, numerodacota, nomedotitular, current_date, 0, "
                                        "cast(numerodacota / 4 as varchar(10)), 'DUPLA', 'F' from ass001 order by numerodacota"));
        q.ExecSQL();
    }

    TFrmFilaEventos quadro({QStringLiteral("FilaEventos")});
    quadro.FormCreate();
    quadro.show();
    quadro.evento_selecionado = 1;
    int cartoes = 0;
    const double tela = medianaMs(15, [&] {
        quadro.LimpaCartoes(true, &quadro);
        // Events posted by the reload are handled inside the timed step, so their cost counts for
        // the board.
        QCoreApplication::processEvents();
        cartoes = quadro.ordem;
    });

    // Floor: the queue statement, one photo statement per entry and the thumbnail decodes.
    const double piso = medianaMs(15, [&] {
        TFDQueryLegado fila(&dm.SQLConnection1.Conexao());
        fila.setCommandtext(QStringLiteral("select Matricula, Nome, Data, Codigo, equipe, categoria  from cadastrados where evento = 1"
                                           " AND pago = 'F' ORDER by sorteio, codigo "));
        fila.Open();
        for (; !fila.Eof(); fila.Next()) {
            std::optional<ImagemJpeg> foto = dm.BuscaIMG(fila.Fields(0).AsInteger(), 0, 0, false, true, true);
            (void)foto;
        }
        TFDQueryLegado quadras(&dm.SQLConnection1.Conexao());
        quadras.setCommandtext(TFrmFilaEventos::SqlQuadras(1, QString()));
        quadras.Open();
    });

    // The ratio divides the two medians, so 30 ms over 20 ms prints 1.50.
    std::printf("queue of %d entries with photos: board %.1f ms, floor %.1f ms, ratio %.2f\n", cartoes, tela, piso, tela / piso);
    return 0;
}
