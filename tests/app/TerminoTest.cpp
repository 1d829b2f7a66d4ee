// SIGTERM ends the program itself (the real binary, started as a process) with status 0 and
// no crash at every stage: while it starts and loads, with a dialog open, idle on the board,
// and while a statement or the end itself waits on a server that stopped answering.

#include "data/UDMLegadoD7.h"
#include "support/AnexosDoPrograma.h"
#include "support/DatabaseTest.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/types.h>

using testing_support::Backend;

namespace {

class TerminoTest : public testing_support::DatabaseTest {
protected:
    // The program in a folder of its own, its settings pointing at fresh club and images
    // databases (plus `extra` settings lines); `banco` replaces the club database's string.
    void preparaPrograma(const QString &extra = QString(), const QString &banco = QString())
    {
        if (clube_.database.isEmpty()) {
            clube_ = fresh(db::DatabaseKind::Club, QStringLiteral("clube"));
            imagens_ = fresh(db::DatabaseKind::Images, QStringLiteral("imagens"));
        }
        pasta_ = folder_.file(QStringLiteral("bin"));
        QDir().mkpath(pasta_);
        programa_ = pasta_ + QStringLiteral("/FilaEventos");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PROGRAMA_FILA), programa_));
        ASSERT_TRUE(QFile::copy(QStringLiteral(IMPLANTACAO_INI), pasta_ + QStringLiteral("/implantacao.ini")));
        QFile ini(pasta_ + QStringLiteral("/tembro.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[geral]\r\nBase de dados TEMBRO=%1\r\nBase de dados IMG=%2\r\n%3")
                      .arg(banco.isEmpty() ? clube_.database : banco, imagens_.database, extra)
                      .toLatin1());
    }

    void inicia(const QStringList &argumentos = {})
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("FILAEVENTOS_SENHAPADRAOADMINISTRADOR"), clube_.password);
        ambiente.insert(QStringLiteral("FILAEVENTOS_SUPORTESERVIDOR"), QString());
        processo_ = std::make_unique<QProcess>();
        processo_->setProcessEnvironment(ambiente);
        processo_->setWorkingDirectory(pasta_);
        processo_->setProcessChannelMode(QProcess::MergedChannels);
        processo_->start(programa_, argumentos);
        ASSERT_TRUE(processo_->waitForStarted(10000));
    }

    // SIGTERM, then the end within `limite` ms: a normal exit with status 0 and nothing of an
    // abort in its output.
    void terminaEConfere(int limite, const std::string &caso)
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(processo_->processId()), SIGTERM), 0) << caso;
        const bool terminou = processo_->waitForFinished(limite);
        const QString saida = QString::fromLocal8Bit(processo_->readAll());
        if (!terminou) {
            processo_->kill();
            processo_->waitForFinished(5000);
        }
        EXPECT_TRUE(terminou) << caso << ": still running " << limite << " ms after SIGTERM";
        EXPECT_EQ(processo_->exitStatus(), QProcess::NormalExit) << caso << "\n" << saida.toStdString();
        EXPECT_EQ(processo_->exitCode(), 0) << caso << "\n" << saida.toStdString();
        for (const char *sinal : {"Aborted", "terminate called", "Segmentation", "QThread: Destroyed"})
            EXPECT_FALSE(saida.contains(QLatin1String(sinal))) << caso << "\n" << saida.toStdString();
    }

    // The program's attachments to the club database, seen from the test (server only).
    int anexosDoPrograma()
    {
        fb::Connection c;
        c.attach(clube_);
        return testing_support::anexosDoPrograma(c);
    }

    // Waits until the program's deferred configuration load has stored its defaults: the
    // board is up (server only: an embedded database is the program's alone).
    void esperaQuadro()
    {
        fb::Connection c;
        c.attach(clube_);
        TFDQueryLegado q(&c);
        q.setCommandtext(QStringLiteral("select count(*) from CONFIGURACAO_CPU where grupo = 'FilaEventos' and chave = 'Porta Conexao TCP'"));
        QElapsedTimer relogio;
        relogio.start();
        int linhas = 0;
        while (linhas == 0 && relogio.elapsed() < 20000 && processo_->state() == QProcess::Running) {
            QThread::msleep(100);
            q.Open();
            linhas = q.Fields(0).AsInteger();
        }
        ASSERT_EQ(linhas, 1) << "the board did not come up";
        QThread::msleep(300);
    }

    fb::ConnectionParams clube_;
    fb::ConnectionParams imagens_;
    QString pasta_;
    QString programa_;
    std::unique_ptr<QProcess> processo_;
};

TEST_P(TerminoTest, SigtermWhileTheProgramStartsAndLoadsOrIdlesEndsWithStatusZero)
{
    preparaPrograma();
    // From the first moments of main (the client library loads and attaches, the data module
    // reads its settings, the board loads) to the idle board.
    for (const int atraso : {150, 300, 450, 600, 800, 1100, 1500, 4000}) {
        inicia();
        QThread::msleep(static_cast<unsigned long>(atraso));
        terminaEConfere(15000, "SIGTERM " + std::to_string(atraso) + " ms after the start");
        if (GetParam() == Backend::Server) {
            EXPECT_EQ(anexosDoPrograma(), 0) << atraso;
        }
    }
}

TEST_P(TerminoTest, SigtermWithADialogOpenEndsWithStatusZero)
{
    struct Caso {
        const char *nome;
        bool bancoInexistente;
        QStringList argumentos;
    };
    const Caso casos[] = {
        // The debug notice: the client library is loaded, nothing attached yet.
        {"debug notice at the start", false, {QStringLiteral("DEBUG")}},
        // The connection failure's message.
        {"connection failure message", true, {}},
    };
    for (const Caso &c : casos) {
        preparaPrograma(QString(), c.bancoInexistente ? folder_.file(QStringLiteral("nao-existe.fdb")) : QString());
        inicia(c.argumentos);
        QThread::msleep(2000);
        ASSERT_EQ(processo_->state(), QProcess::Running) << c.nome << ": no dialog holds the program";
        terminaEConfere(15000, c.nome);
        QFile::remove(programa_);
        QFile::remove(pasta_ + QStringLiteral("/implantacao.ini"));
        QFile::remove(pasta_ + QStringLiteral("/tembro.ini"));
    }
}

// The private server frozen with SIGSTOP (a hung host): a statement of the program waits on
// it, or the end itself would (the rollback and detach of its attachments).
TEST_P(TerminoTest, SigtermWhileTheServerDoesNotAnswerEndsWithStatusZero)
{
    if (GetParam() != Backend::Server)
        GTEST_SKIP() << "only a server can stop answering";
    const QString pid = testing_support::servidor_de_teste::pidServidor();
    if (pid.isEmpty()) {
        if (testing_support::serverRequired())
            FAIL() << "no server process id in FB_TEST_SERVER_DIR: start the server with scripts/start-test-server.sh";
        GTEST_SKIP() << "the server was not started by scripts/start-test-server.sh: it is not frozen here";
    }
    struct Descongela {
        QString pid;
        ~Descongela() { QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid}); }
    } descongela{pid};

    // A short answer limit keeps the statement's wait short; the end must not need it.
    preparaPrograma(QStringLiteral("Espera resposta=5\r\n"));
    struct Caso {
        const char *nome;
        bool quadroAberto; // freeze once the board is up; else as soon as the program attached
    };
    for (const Caso c : {Caso{"a start-up statement waits", false}, Caso{"idle board", true}}) {
        inicia();
        if (c.quadroAberto) {
            esperaQuadro();
        } else {
            QElapsedTimer relogio;
            relogio.start();
            while (anexosDoPrograma() == 0 && relogio.elapsed() < 20000)
                QThread::msleep(20);
        }
        ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid}), 0);
        QThread::msleep(1000);
        ASSERT_EQ(processo_->state(), QProcess::Running) << c.nome;
        // Well within the answer limit: the end gives up what waits on the server.
        terminaEConfere(15000, c.nome);
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid});
    }
}

INSTANTIATE_FOR_BACKENDS(TerminoTest);

} // namespace
