// soak_estacoes: several front-desk stations on one club database through the Firebird
// server. Builds a fresh demo club on the server with check-only triggers, runs N station
// processes (soak_estacao) that drive the real board at random, waits for them, then checks
// the database and the stations and prints each invariant with its count of violations.
//
//   soak_estacoes <stations> <operations per station> <seed>
//                 [--mata-servidor] [--tempo-limite <s>] [--socios <n>] [--mantem-banco] [--recarga-fixa]
//   soak_estacoes --verifica host:/path/club.fdb
//
// --recarga-fixa keeps every board at the least reload interval, however slow its reads, to
// compare with the interval that grows with them. --verifica checks the database invariants again on a club a soak kept (--mantem-banco, or
// the databases of a failed run). --mata-servidor kills the server (kill -9) once half of the operations have begun and
// starts it again (see Servidor.h); stations that then end themselves are reported but only
// a crash or a hang counts against them.
// Needs FB_TEST_SERVER_PASSWORD (and FB_TEST_SERVER_HOST, default localhost). Exit status:
// 0 no violation, 1 a violation, 2 the soak could not be set up, 77 no server configured
// (1 when FB_TEST_REQUIRE_SERVER is set).

#include "BancoSoak.h"
#include "Estacoes.h"
#include "Invariantes.h"
#include "Servidor.h"

#include "fb/Error.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// Invariant 5: each station ended by itself within the time limit, with status 0.
Invariante verificaEstacoes(const std::vector<ResultadoEstacao> &resultados, bool servidorMorto)
{
    Invariante inv;
    inv.nome = QStringLiteral("5. no station crashed, hung or ended itself");
    for (const ResultadoEstacao &r : resultados) {
        QString falha;
        if (!r.terminou)
            falha = QStringLiteral("hung at operation %1 (killed)").arg(r.operacoes);
        else if (r.caiu)
            falha = QStringLiteral("crashed at operation %1").arg(r.operacoes);
        else if (r.codigoSaida == 2 && !servidorMorto)
            falha = QStringLiteral("ended itself at operation %1").arg(r.operacoes);
        else if (r.codigoSaida == 3 && !servidorMorto)
            falha = QStringLiteral("an error escaped the board or an unexpected message was shown");
        else if (r.codigoSaida != 0 && r.codigoSaida != 2 && r.codigoSaida != 3)
            falha = QStringLiteral("exit status %1").arg(r.codigoSaida);
        if (falha.isEmpty())
            continue;
        ++inv.violacoes;
        inv.exemplos << QStringLiteral("station %1: %2").arg(r.numero).arg(falha);
        if (!r.ultimasLinhasErro.isEmpty())
            inv.exemplos << QStringLiteral("  its last error output:\n") + r.ultimasLinhasErro;
    }
    return inv;
}

// Prints each invariant with its violations; returns their total.
int relata(const QList<Invariante> &invariantes)
{
    int violacoes = 0;
    std::printf("invariants:\n");
    for (const Invariante &inv : invariantes) {
        std::printf("  %-52s %d violation(s)\n", qPrintable(inv.nome), inv.violacoes);
        for (const QString &exemplo : inv.exemplos)
            std::printf("      %s\n", qPrintable(exemplo));
        violacoes += inv.violacoes;
    }
    return violacoes;
}

// Each operation's time from click to the board updated, over all stations: p50 and p99.
void relataTempos(const std::vector<ResultadoEstacao> &resultados)
{
    QMap<QString, std::vector<double>> porTipo;
    for (const ResultadoEstacao &r : resultados)
        for (auto it = r.tempos.begin(); it != r.tempos.end(); ++it)
            porTipo[it.key()].insert(porTipo[it.key()].end(), it.value().begin(), it.value().end());
    std::printf("operation times, click to board updated (think time excluded):\n");
    for (auto it = porTipo.begin(); it != porTipo.end(); ++it) {
        std::vector<double> &t = it.value();
        std::sort(t.begin(), t.end());
        auto quantil = [&t](double q) { return t[std::min(t.size() - 1, static_cast<size_t>(q * static_cast<double>(t.size())))]; };
        std::printf("  %-10s n %5zu  p50 %7.1f ms  p99 %7.1f ms  max %7.1f ms\n", qPrintable(it.key()), t.size(), quantil(0.5),
                    quantil(0.99), t.back());
    }
    // What each operation asks of the server, on average: fewer statements, fewer round trips.
    std::printf("statements per operation (mean over all stations): prepared / executed\n");
    for (auto it = porTipo.begin(); it != porTipo.end(); ++it) {
        double preparadas = 0, executadas = 0;
        qsizetype n = 0;
        for (const ResultadoEstacao &r : resultados) {
            for (int x : r.preparadas.value(it.key()))
                preparadas += x;
            for (int x : r.executadas.value(it.key()))
                executadas += x;
            n += r.executadas.value(it.key()).size();
        }
        if (n > 0)
            std::printf("  %-10s %6.2f / %6.2f\n", qPrintable(it.key()), preparadas / double(n), executadas / double(n));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The demo club's portraits are painted: a GUI application, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser argumentos;
    argumentos.setApplicationDescription(QStringLiteral("Multi-station soak of the queue board on a Firebird server."));
    argumentos.addHelpOption();
    argumentos.addPositionalArgument(QStringLiteral("stations"), QStringLiteral("Station processes (default 4)."));
    argumentos.addPositionalArgument(QStringLiteral("operations"), QStringLiteral("Operations per station (default 100)."));
    argumentos.addPositionalArgument(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."));
    argumentos.addOption({QStringLiteral("mata-servidor"), QStringLiteral("Kill -9 the server half-way and start it again.")});
    argumentos.addOption({QStringLiteral("tempo-limite"), QStringLiteral("Seconds the stations may take (default 60 + 1.5 per operation)."),
                          QStringLiteral("s")});
    argumentos.addOption({QStringLiteral("socios"), QStringLiteral("Members of the demo club (default 300)."), QStringLiteral("n"),
                          QStringLiteral("300")});
    argumentos.addOption({QStringLiteral("recarga-fixa"),
                          QStringLiteral("Boards read other stations' commits at the least interval, however slow the reads (to compare).")});
    argumentos.addOption({QStringLiteral("mantem-banco"), QStringLiteral("Keep the databases for a look afterwards.")});
    argumentos.addOption({QStringLiteral("verifica"), QStringLiteral("Only check the invariants of a kept soak club."),
                          QStringLiteral("banco")});
    argumentos.process(app);
    if (argumentos.isSet(QStringLiteral("verifica"))) {
        fb::ConnectionParams clube;
        clube.database = argumentos.value(QStringLiteral("verifica"));
        clube.user = QStringLiteral("SYSDBA");
        clube.password = BancoSoak::senha();
        try {
            return relata(verificaBanco(clube)) ? 1 : 0;
        } catch (const fb::Error &erro) {
            std::fprintf(stderr, "the checks could not read the club: %s\n", qPrintable(erro.message()));
            return 2;
        }
    }
    const QStringList posicionais = argumentos.positionalArguments();
    ConfiguracaoEstacoes config;
    config.estacoes = posicionais.value(0, QStringLiteral("4")).toInt();
    config.operacoes = posicionais.value(1, QStringLiteral("100")).toInt();
    config.semente = posicionais.value(2, QStringLiteral("1")).toUInt();
    config.tempoLimite = argumentos.isSet(QStringLiteral("tempo-limite"))
                             ? argumentos.value(QStringLiteral("tempo-limite")).toInt()
                             : 60 + config.operacoes * 3 / 2;
    config.programa = QCoreApplication::applicationDirPath() + QStringLiteral("/soak_estacao");
    const bool mataServidor = argumentos.isSet(QStringLiteral("mata-servidor"));
    config.recargaFixa = argumentos.isSet(QStringLiteral("recarga-fixa"));
    if (config.estacoes < 1 || config.operacoes < 1) {
        std::fprintf(stderr, "stations and operations must be positive\n");
        return 2;
    }
    if (BancoSoak::senha().isEmpty()) {
        std::fprintf(stderr, "no Firebird server configured (FB_TEST_SERVER_PASSWORD is not set)\n");
        return qEnvironmentVariableIsEmpty("FB_TEST_REQUIRE_SERVER") ? 77 : 1;
    }
    if (!QFileInfo(config.programa).isExecutable()) {
        std::fprintf(stderr, "%s is missing\n", qPrintable(config.programa));
        return 2;
    }

    std::unique_ptr<BancoSoak> banco;
    QElapsedTimer relogio;
    relogio.start();
    try {
        banco = std::make_unique<BancoSoak>(argumentos.value(QStringLiteral("socios")).toInt());
    } catch (const std::exception &erro) {
        std::fprintf(stderr, "the soak club could not be built on %s: %s\n", qPrintable(BancoSoak::servidor()), erro.what());
        return 2;
    }
    if (argumentos.isSet(QStringLiteral("mantem-banco")))
        banco->mantem();
    std::printf("soak club on %s built in %.1f s; %d stations x %d operations, seed %u%s\n", qPrintable(banco->clube()),
                relogio.elapsed() / 1000.0, config.estacoes, config.operacoes, config.semente,
                mataServidor ? ", server killed half-way" : "");
    std::fflush(stdout);

    config.clube = banco->clube();
    config.imagens = banco->imagens();
    config.pastaLogs = banco->pasta();
    bool servidorMorto = false;
    bool servidorVoltou = true;
    const int metade = config.estacoes * config.operacoes / 2;
    relogio.restart();
    const std::vector<ResultadoEstacao> resultados = executaEstacoes(config, [&](int feitas) {
        if (!mataServidor || servidorMorto || feitas < metade)
            return;
        servidorMorto = true;
        std::printf("%s\n", qPrintable(mataERelancaServidor(banco->parametrosClube(), 1000, servidorVoltou)));
        std::fflush(stdout);
    });
    const double duracao = relogio.elapsed() / 1000.0;

    QMap<QString, int> mensagens;
    int operacoes = 0;
    for (const ResultadoEstacao &r : resultados) {
        std::printf("%s\n", qPrintable(r.resumo.isEmpty() ? QStringLiteral("station %1: no summary").arg(r.numero) : r.resumo));
        operacoes += r.operacoes;
        for (auto it = r.mensagens.begin(); it != r.mensagens.end(); ++it)
            mensagens[it.key()] += it.value();
    }
    std::printf("stations: %d operations in %.1f s (%.0f operations/s)\nmessages shown:\n", operacoes, duracao,
                duracao > 0 ? operacoes / duracao : 0.0);
    for (auto it = mensagens.begin(); it != mensagens.end(); ++it)
        std::printf("  %6d  %s\n", it.value(), qPrintable(it.key()));
    relataTempos(resultados);

    QList<Invariante> invariantes;
    try {
        invariantes = verificaBanco(banco->parametrosClube());
    } catch (const fb::Error &erro) {
        std::fprintf(stderr, "the checks could not read the club: %s\n", qPrintable(erro.message()));
        banco->mantem();
        return 1;
    }
    invariantes << verificaEstacoes(resultados, mataServidor);
    int violacoes = servidorVoltou ? 0 : 1;
    if (!servidorVoltou)
        std::printf("the server did not come back\n");
    violacoes += relata(invariantes);
    if (mataServidor) {
        int encerradas = 0;
        for (const ResultadoEstacao &r : resultados)
            encerradas += r.terminou && (r.codigoSaida == 2 || r.codigoSaida == 3);
        std::printf("  stations that ended themselves or met an error after the restart: %d (not counted)\n", encerradas);
    }
    std::printf("%s: %d violation(s)\n", violacoes ? "FAILED" : "passed", violacoes);
    if (violacoes)
        banco->mantem();
    return violacoes ? 1 : 0;
}
