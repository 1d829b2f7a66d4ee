// Process entry of the queue board: the data module first, then the board. The program
// hands the lower layers the windows they may not build themselves (company choice, start-up
// message window and the operator hooks: messages, questions, panels, the end of the program)
// and the orderly end on SIGTERM and SIGINT, which ends with status 0 at any stage.

#include "app/SinaisDeTermino.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "common/ui/Traducao.h"
#include "data/AquecimentoMotor.h"
#include "data/Encerramento.h"
#include "data/Operador.h"
#include "data/UDM.h"
#include "app/EscolhaEmpresa.h"
#include "board/UFilaEventos.h"
#include "display/UPainelPublico.h"
#include "common/ui/UFormBase.h"

#include "common/LinhaComando.h"
#include "common/LocaisConfiguracao.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    // Version and help answer before the application object exists, so they need no display.
    QStringList linha;
    for (int i = 0; i < argc; ++i)
        linha << QString::fromLocal8Bit(argv[i]);
    const QString informativo = linhaComando::respostaInformativa(linha, QStringLiteral(FILAEVENTOS_VERSAO));
    if (!informativo.isEmpty()) {
        std::fputs(informativo.toLocal8Bit().constData(), stdout);
        return 0;
    }
    const QString desconhecida = linhaComando::opcaoDesconhecida(linha);
    if (!desconhecida.isEmpty()) {
        std::fputs(desconhecida.toLocal8Bit().constData(), stderr);
        return 2;
    }
    const std::optional<int> localDoPainel = linhaComando::localDoPainelPublico(linha);
    if (linhaComando::pedePainelPublico(linha) && !localDoPainel) {
        const QString ajuda = linhaComando::respostaInformativa({linha.value(0), QStringLiteral("--help")}, QString());
        std::fputs(ajuda.toLocal8Bit().constData(), stderr);
        return 2;
    }

    InstalaSinaisDeTermino();
    // The embedded engine's first use costs more than setting up the window system does:
    // begun now, on a thread, it is mostly done by the time start-up attaches.
    aquecimentoMotor::IniciaPelaConfiguracao();
    AplicacaoFila app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FilaEventos"));
    QApplication::setApplicationDisplayName(QStringLiteral("FilaEventos"));
    InstalaTraducaoPortugues(app);
    InstalaOperador();
    {
        // The data layer asks before it tries a server again: a signal has asked for the end
        // even before the event loop has seen it.
        operador::Ganchos ganchos = operador::instalados();
        ganchos.terminoSolicitado = [] { return aplicacao::terminoSolicitado() || TerminoPorSinal(); };
        operador::instala(std::move(ganchos));
    }
    AtendeSinaisDeTermino(&app, [] {
        if (DM)
            encerramento::AbandonaChamadasPendentes(*DM);
    });
    // A signal ends the program as asked; any other reason to end before the board is up is a
    // failure to start.
    const auto statusDoFim = [] { return TerminoPorSinal() ? 0 : 1; };
    const QStringList argumentos = QCoreApplication::arguments();
    // An installed program writes its own files in the user's data folder, wherever it was
    // started from; a portable one keeps working where it was started.
    if (!locaisConfiguracao::portatil())
        QDir::setCurrent(locaisConfiguracao::pastaTrabalho());

    TDM dm;
    DM = &dm;
    dm.EscolhaDeEmpresa = EscolheEmpresaNoDialogo;
    dm.CriaFormMensagem = [] { return new TFormBase(); };
    try {
        dm.DataModuleCreate(argumentos);
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
        aplicacao::solicitaTermino();
        dm.MarcaSemBancoUtilizavel();
    }
    if (aplicacao::terminoSolicitado() || TerminoPorSinal()) {
        encerramento::FechaConexoes(dm);
        return statusDoFim();
    }

    // The public display alone (a TV's computer): the same start-up, then only that window.
    if (localDoPainel) {
        TFrmPainelPublico painel(dm, *localDoPainel);
        painel.Exibe(nullptr);
        if (!painel.Inicia()) {
            encerramento::FechaConexoes(dm);
            return statusDoFim();
        }
        const int status = app.exec();
        encerramento::FechaConexoes(dm);
        return status;
    }

    TFrmFilaEventos board(argumentos);
    try {
        board.FormCreate();
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
    }
    // Closed before the board goes: its live reload's request lives on the main connection,
    // and cancelling it on a server that stopped answering would wait without end.
    if (aplicacao::terminoSolicitado() || TerminoPorSinal()) {
        encerramento::FechaConexoes(dm);
        return statusDoFim();
    }
    // On a screen smaller than its designed size the board opens within the screen.
    board.AjustaATela();
    board.show();
    const int status = app.exec();
    encerramento::FechaConexoes(dm);
    return status;
}
