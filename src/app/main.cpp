// Process entry of the queue board: the data module first, then the board.

#include "common/Aplicacao.h"
#include "common/Traducao.h"
#include "data/UDM.h"
#include "queue/EscolhaEmpresa.h"
#include "queue/UFilaEventos.h"

#include <QApplication>

int main(int argc, char **argv)
{
    AplicacaoFila app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FilaEventos"));
    QApplication::setApplicationDisplayName(QStringLiteral("FilaEventos"));
    InstalaTraducaoPortugues(app);
    const QStringList argumentos = QCoreApplication::arguments();

    TDM dm;
    DM = &dm;
    dm.EscolhaDeEmpresa = EscolheEmpresaNoDialogo;
    try {
        dm.DataModuleCreate(argumentos);
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
        aplicacao::solicitaTermino();
        dm.clausulawhere = QStringLiteral("ERROBD");
    }
    if (aplicacao::terminoSolicitado())
        return 1;

    TFrmFilaEventos board(argumentos);
    try {
        board.FormCreate();
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
    }
    if (aplicacao::terminoSolicitado())
        return 1;
    board.show();
    return app.exec();
}
