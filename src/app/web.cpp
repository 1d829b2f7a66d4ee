// filaeventos-web: the read-only web view of the queue for phones and TVs, a service beside
// the board (same settings file and databases). Starts the data module without a screen
// (nothing asks the operator: messages go to the log), then serves the pages until SIGTERM
// or SIGINT.

#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"
#include "data/Encerramento.h"
#include "data/Operador.h"
#include "data/UDM.h"
#include "web/ServicoWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int tuboSinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    // Nothing else is safe inside a handler; the event loop reads the pipe.
    [[maybe_unused]] const auto escrito = ::write(tuboSinal[1], &c, 1);
}

const char kAjuda[] =
    "Uso: filaeventos-web [--empresa N]\n"
    "Serviço web somente leitura com as filas das quadras, para celulares e TVs.\n"
    "Lê o mesmo tembro.ini do quadro (seção [web]: Endereco, Porta, Clientes ao vivo,\n"
    "Nomes completos, Fotos) e escuta em 127.0.0.1:8080 por padrão.\n"
    "  --empresa N   a empresa N (#CONFN#) quando o arquivo de configuração tem várias\n"
    "  --help        mostra esta ajuda\n"
    "  --version     mostra a versão\n";

} // namespace

int main(int argc, char **argv)
{
    QStringList linha;
    for (int i = 0; i < argc; ++i)
        linha << QString::fromLocal8Bit(argv[i]);
    if (linha.value(1) == QLatin1String("--help")) {
        std::fputs(kAjuda, stdout);
        return 0;
    }
    if (linha.value(1) == QLatin1String("--version")) {
        std::printf("filaeventos-web %s\n", FILAEVENTOS_VERSAO);
        return 0;
    }
    int empresa = 0;
    if (linha.value(1) == QLatin1String("--empresa")) {
        bool ok = false;
        empresa = linha.value(2).toInt(&ok);
        if (!ok || empresa < 1) {
            std::fputs(kAjuda, stderr);
            return 2;
        }
    } else if (linha.size() > 1) {
        std::fputs(kAjuda, stderr);
        return 2;
    }

    if (::pipe2(tuboSinal, O_CLOEXEC | O_NONBLOCK) == 0) {
        std::signal(SIGTERM, aoSinal);
        std::signal(SIGINT, aoSinal);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("FilaEventos"));
    // The board's settings section and files: the service reads them as the board does.
    programa::simula(programa::pasta(), QStringLiteral("FilaEventos"));
    if (!locaisConfiguracao::portatil())
        QDir::setCurrent(locaisConfiguracao::pastaTrabalho());
    bool terminar = false;
    QSocketNotifier sinal(tuboSinal[0], QSocketNotifier::Read);
    QObject::connect(&sinal, &QSocketNotifier::activated, &app, [&] {
        char c;
        while (::read(tuboSinal[0], &c, 1) > 0) {
        }
        terminar = true;
        QCoreApplication::quit();
    });
    {
        // Nobody answers questions here: the data layer's fallbacks log them; a signal's end
        // stops its retries on a server.
        operador::Ganchos ganchos;
        ganchos.terminoSolicitado = [&terminar] { return terminar; };
        operador::instala(std::move(ganchos));
    }

    TDM dm;
    DM = &dm;
    dm.EscolhaDeEmpresa = [empresa](const QList<EmpresaConfigurada> &lista) {
        for (const EmpresaConfigurada &e : lista)
            if (empresa == 0 || e.codigo == empresa)
                return e.codigo;
        return -1;
    };
    try {
        dm.DataModuleCreate({linha.value(0)});
    } catch (const std::exception &erro) {
        std::fprintf(stderr, "filaeventos-web: %s\n", erro.what());
        encerramento::FechaConexoes(dm);
        return 1;
    }
    while (!dm.Configuracoes_realizadas && dm.Timer1.isActive() && !terminar)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (terminar || dm.SemBancoUtilizavel() || !dm.SQLConnection1.TemConexao()) {
        if (!terminar)
            std::fputs("filaeventos-web: sem banco de dados utilizável (veja o tembro.ini)\n", stderr);
        encerramento::FechaConexoes(dm);
        return terminar ? 0 : 1;
    }

    const ConfiguracaoWeb configuracao = ConfiguracaoWeb::Le();
    int status = 0;
    {
        ServicoWeb servico(dm, configuracao);
        const quint16 porta = servico.Escuta();
        if (porta == 0) {
            std::fprintf(stderr, "filaeventos-web: não foi possível escutar em %s:%u\n",
                         qPrintable(configuracao.endereco.toString()), unsigned(configuracao.porta));
            status = 1;
        } else {
            // The tests and the systemd journal read this line.
            std::printf("filaeventos-web: escutando em http://%s:%u/\n", qPrintable(configuracao.endereco.toString()), unsigned(porta));
            std::fflush(stdout);
            status = app.exec();
        }
    }
    encerramento::FechaConexoes(dm);
    return status;
}
