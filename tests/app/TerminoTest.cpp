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
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <iostream>
#include <sys/types.h>

using testing_support::Backend;

namespace {

// An X server of the test's own (Xvfb) and xdotool, to work the program's windows as an
// operator does: clicks at places of a window and keys.
class TelaVirtual {
public:
    explicit TelaVirtual(const QString &pasta)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return;
        // The server picks a free display itself and writes its number when it is ready.
        const QString arquivo = pasta + QStringLiteral("/tela");
        xvfb_.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                             QStringLiteral("exec 3>\"$1\"; exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp"),
                                             QStringLiteral("bash"), arquivo});
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 10000) {
            QFile f(arquivo);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray numero = f.readLine().trimmed();
                if (!numero.isEmpty()) {
                    display_ = QStringLiteral(":") + QString::fromLatin1(numero);
                    return;
                }
            }
            QThread::msleep(50);
        }
    }
    ~TelaVirtual()
    {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
    QString display() const { return display_; }

    QString xdotool(const QStringList &argumentos)
    {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral("xdotool"), argumentos);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // The visible window whose title matches `titulo` (a regular expression), waited for up
    // to `limite` ms; empty when there is none.
    QString janela(const QString &titulo, int limite = 20000)
    {
        QElapsedTimer relogio;
        relogio.start();
        do {
            const QString achadas = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titulo});
            if (!achadas.isEmpty())
                return achadas.split(QLatin1Char('\n')).first();
            QThread::msleep(50);
        } while (relogio.elapsed() < limite);
        return QString();
    }
    void clica(const QString &janela, QPoint ponto, int botao = 1)
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela, QString::number(ponto.x()), QString::number(ponto.y()),
                 QStringLiteral("click"), QString::number(botao)});
    }
    void tecla(const QString &tecla) { xdotool({QStringLiteral("key"), tecla}); }

private:
    QProcess xvfb_;
    QString display_;
};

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

    // `tela`: the X display to show the windows on (none: the offscreen platform).
    void inicia(const QStringList &argumentos = {}, const QString &tela = QString())
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), tela.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!tela.isEmpty())
            ambiente.insert(QStringLiteral("DISPLAY"), tela);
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

    int conta(const QString &sql)
    {
        fb::Connection c;
        c.attach(clube_);
        TFDQueryLegado q(&c);
        q.setCommandtext(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }
    void executa(const QString &sql)
    {
        fb::Connection c;
        c.attach(clube_);
        TFDQueryLegado q(&c);
        q.setCommandtext(sql);
        q.ExecSQL();
    }

    // One location with a court and a hundred active members; the program started on `tela`,
    // its registration dialog opened on that location and two members of a "DUPLA" added by
    // "Simula Participante aleatório", as an operator does it.
    void cadastraDoisPelaTela(TelaVirtual &tela)
    {
        executa(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (10, 'Tênis', 'T')"));
        executa(QStringLiteral("insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (101, 'Central', 1, 10, 4)"));
        for (int i = 1; i <= 100; ++i)
            executa(QStringLiteral("insert into ass001 (numerodacota, nomedotitular, ativo) values (%1, 'SÓCIO %1', 'T')").arg(1000 + i));
        inicia({}, tela.display());
        const QString quadro = tela.janela(QStringLiteral("Seleciona grupo"));
        ASSERT_FALSE(quadro.isEmpty()) << "the board did not come up";
        QThread::msleep(1000);
        // The only location's panel fills the bar right of "Fecha Fila", under the menu bar.
        tela.clica(quadro, QPoint(600, 80));
        QThread::msleep(1000);
        // "Funções do Usuário" > "Entrada na Fila", its first item that can be chosen.
        tela.clica(quadro, QPoint(60, 10));
        QThread::msleep(500);
        tela.tecla(QStringLiteral("Down"));
        tela.tecla(QStringLiteral("Return"));
        const QString cadastro = tela.janela(QStringLiteral("Cadastra Participantes"));
        ASSERT_FALSE(cadastro.isEmpty()) << "the registration dialog did not open";
        QThread::msleep(500);
        // The kind: the wheel over the box chooses its first one, "DUPLA".
        tela.clica(cadastro, QPoint(200, 50), 5);
        QThread::msleep(500);
        // "Simula Participante aleatório": a member drawn twice is refused with a message,
        // answered, and the button clicked again.
        int feitas = 0;
        for (int vez = 0; feitas < 2 && vez < 8; ++vez) {
            tela.clica(cadastro, QPoint(694, 132));
            QThread::msleep(1500);
            if (!tela.janela(QStringLiteral("^FilaEventos$"), 0).isEmpty()) {
                tela.tecla(QStringLiteral("Return"));
                QThread::msleep(300);
            } else {
                ++feitas;
            }
        }
        ASSERT_EQ(feitas, 2);
        ASSERT_EQ(processo_->state(), QProcess::Running);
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
    const testing_support::servidor_de_teste::RetomaServidorAoFim descongela{pid};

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

// "Cadastra Participantes" open with two members of a team entered: the end removes them,
// unasked, and the program ends within 2 s.
TEST_P(TerminoTest, SigtermDuringARegistrationRemovesItsHalfTeamAndEnds)
{
    TelaVirtual tela(folder_.path());
    if (tela.display().isEmpty())
        GTEST_SKIP() << "no Xvfb or xdotool to work the program's windows";
    preparaPrograma();
    cadastraDoisPelaTela(tela);
    if (HasFatalFailure())
        return;
    if (GetParam() == Backend::Server) {
        // Seen from outside while the dialog is open (the embedded database is the program's alone).
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = 10 and PAGO = 'F'")), 2);
    }
    terminaEConfere(2000, "SIGTERM with the registration dialog open");
    EXPECT_EQ(conta(QStringLiteral("select count(*) from HISTORICO_FILA where EVENTO = 10")), 2) << "two entries were made";
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados")), 0);
    EXPECT_FALSE(QFile::exists(pasta_ + QStringLiteral("/inscricoes_pendentes.txt")));
}

// The same with the server frozen: the removal cannot be written; the program still ends
// within its bound, says which entries remain, and the next start names them.
TEST_P(TerminoTest, SigtermDuringARegistrationWithTheServerFrozenNamesTheEntriesLeft)
{
    if (GetParam() != Backend::Server)
        GTEST_SKIP() << "only a server can stop answering";
    const QString pid = testing_support::servidor_de_teste::pidServidor();
    if (pid.isEmpty()) {
        if (testing_support::serverRequired())
            FAIL() << "no server process id in FB_TEST_SERVER_DIR: start the server with scripts/start-test-server.sh";
        GTEST_SKIP() << "the server was not started by scripts/start-test-server.sh: it is not frozen here";
    }
    TelaVirtual tela(folder_.path());
    if (tela.display().isEmpty())
        GTEST_SKIP() << "no Xvfb or xdotool to work the program's windows";
    const testing_support::servidor_de_teste::RetomaServidorAoFim descongela{pid};
    preparaPrograma();
    cadastraDoisPelaTela(tela);
    if (HasFatalFailure())
        return;
    QStringList esperadas;
    {
        fb::Connection c;
        c.attach(clube_);
        TFDQueryLegado q(&c);
        q.setCommandtext(QStringLiteral("select codigo, nome from cadastrados where evento = 10 and PAGO = 'F' order by codigo"));
        for (q.Open(); !q.Eof(); q.Next())
            esperadas << QStringLiteral("%1-%2").arg(q.Fields(0).AsInteger()).arg(q.Fields(1).AsString());
    }
    ASSERT_EQ(esperadas.size(), 2);

    ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid}), 0);
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(processo_->processId()), SIGTERM), 0);
    // The removal waits 1.5 s, the end's rollback and detach at most 3 s per connection: well
    // before the 10 s after which the program would be ended regardless.
    const bool terminou = processo_->waitForFinished(8000);
    const qint64 duracao = relogio.elapsed();
    const QString saida = QString::fromLocal8Bit(processo_->readAll());
    QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid});
    if (!terminou) {
        processo_->kill();
        processo_->waitForFinished(5000);
    }
    ASSERT_TRUE(terminou) << "still running 8 s after SIGTERM\n" << saida.toStdString();
    std::cout << "[ figures  ] end with the server frozen: " << duracao << " ms" << std::endl;
    EXPECT_EQ(processo_->exitCode(), 0) << saida.toStdString();
    for (const QString &e : esperadas)
        EXPECT_TRUE(saida.contains(e)) << "the debug output names " << e.toStdString() << "\n" << saida.toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = 10 and PAGO = 'F'")), 2);

    // The next start tells the operator which entries remain (and the debug output says it too).
    inicia();
    QString proxima;
    relogio.restart();
    while (relogio.elapsed() < 20000 && !proxima.contains(esperadas.last())) {
        processo_->waitForReadyRead(200);
        proxima += QString::fromLocal8Bit(processo_->readAll());
    }
    for (const QString &e : esperadas)
        EXPECT_TRUE(proxima.contains(e)) << "the next start names " << e.toStdString() << "\n" << proxima.toStdString();
    EXPECT_TRUE(proxima.contains(QStringLiteral("continuam na fila"))) << proxima.toStdString();
    terminaEConfere(15000, "the next start, its message open");
    EXPECT_FALSE(QFile::exists(pasta_ + QStringLiteral("/inscricoes_pendentes.txt")));
}

INSTANTIATE_FOR_BACKENDS(TerminoTest);

} // namespace
