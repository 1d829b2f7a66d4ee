// The database layer's wait dialog: shown for slow work only, while the work runs on a
// worker thread and the program's timers keep running.

#include "common/ui/EsperaBanco.h"
#include "data/UDMTB.h"
#include "fb/Error.h"
#include "support/ModuloDados.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Records every showing of the wait dialog, as the operator would see it.
class DialogosDeEspera : public QObject {
public:
    // A filter on the application sees the events of its widgets, so the dialog can be noticed
    // although executa hands out no pointer to it.
    DialogosDeEspera() { qApp->installEventFilter(this); }
    ~DialogosDeEspera() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto->objectName() == QLatin1String(esperabanco::kNomeDialogo)) {
            auto *janela = qobject_cast<QWidget *>(objeto);
            const auto *aviso = janela->findChild<QLabel *>();
            // Title and label are joined with a bar, the form kDialogo is written in.
            mostrados << janela->windowTitle() + QLatin1Char('|') + (aviso ? aviso->text() : QString());
        }
        // Returning false passes the event on, so recording does not alter how the dialog behaves.
        return false;
    }
    static int abertos()
    {
        // topLevelWidgets also lists hidden windows, so a count of 0 means the dialog is gone and
        // not just out of sight.
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String(esperabanco::kNomeDialogo) ? 1 : 0;
        return n;
    }

    QStringList mostrados;
};

const QString kDialogo = QStringLiteral("TEMBROv8 Trabalhando |Aguarde , gravando dados na no Banco de Dados");

TEST(EsperaBanco, OnlyWorkLongerThanHalfASecondShowsTheDialog)
{
    struct Caso {
        const char *nome;
        int duracaoMs;
        bool mostrado;
    };
    // The durations stay well away from 500 ms on both sides, which leaves room for a slow
    // machine.
    const Caso casos[] = {
        {"immediate", 0, false},
        {"well under the delay", 150, false},
        {"well over the delay", 900, true},
    };
    for (const Caso &c : casos) {
        DialogosDeEspera espera;
        Qt::HANDLE threadDoTrabalho = nullptr;
        esperabanco::executa([&] {
            threadDoTrabalho = QThread::currentThreadId();
            QThread::msleep(c.duracaoMs);
        });
        // The id was written by the worker; it can be read here because executa returns only when
        // the work has ended.
        EXPECT_NE(threadDoTrabalho, QThread::currentThreadId()) << c.nome;
        EXPECT_EQ(espera.mostrados, c.mostrado ? QStringList{kDialogo} : QStringList()) << c.nome;
        EXPECT_EQ(DialogosDeEspera::abertos(), 0) << c.nome;
    }
}

TEST(EsperaBanco, ErrorsOfTheWorkReachTheCaller)
{
    try {
        // The exception is thrown on the worker thread and has to arrive in this one with its type
        // and message intact.
        esperabanco::executa([] { throw fb::ConversionError(QStringLiteral("valor inválido")); });
        FAIL() << "no error";
    } catch (const fb::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("valor inválido"));
    }
    // Off the GUI thread there is nothing to show: the work runs in place.
    Qt::HANDLE chamador = nullptr, trabalho = nullptr;
    std::unique_ptr<QThread> outra(QThread::create([&] {
        chamador = QThread::currentThreadId();
        esperabanco::executa([&] { trabalho = QThread::currentThreadId(); });
    }));
    outra->start();
    // Both ids are written on the other thread, so it must finish before they are compared.
    outra->wait();
    EXPECT_EQ(chamador, trabalho);
}

TEST(EsperaBanco, SupportWorkWaitingOnALockShowsTheDialogWhileTimersRun)
{
    ModuloDados m;
    // Points the support database at the test one, so that the module below works on the same
    // table as the second connection.
    implantacao::define(implantacao::SuporteBaseMembros, m.suporte.database);
    fb::Connection outro;
    outro.attach(m.suporte);
    {
        TFDQueryLegado q(&outro);
        q.setCommandtext(QStringLiteral("insert into ass001 (numerodacota, cic) values (1, 'antes')"));
        q.ExecSQL();
    }
    TDMTB modulo;
    DialogosDeEspera espera;
    // A quick job through the same module sets the baseline: nothing may have been shown before
    // the lock is taken.
    modulo.EnviaErroQuintavera(QStringLiteral("rápido"));
    EXPECT_TRUE(espera.mostrados.isEmpty());

    // Another station holds the row; a timer of this program lets it go.
    fb::Transaction retem(outro);
    retem.start();
    TFDQueryLegado trava(&outro, &retem);
    trava.setCommandtext(QStringLiteral("update ass001 set cic = 'outro' where numerodacota = 1"));
    // The update is left uncommitted, so the row stays locked and the script below has to wait for
    // it.
    trava.ExecSQL();
    // The timer belongs to this thread. It can release the lock only if events are still handled
    // during the wait; if the thread were simply blocked, the rollback would not run.
    QTimer::singleShot(900, [&retem] { retem.rollback(); });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_TRUE(modulo.ExecutaSqlScript_geral(nullptr, {QStringLiteral("update ass001 set cic = 'depois' where numerodacota = 1;")},
                                              modulo.FDScriptTB100, false))
        << modulo.Ultimo_Erro_Script.toStdString();
    // The stopwatch starts just after the 900 ms timer, so the bound is set 50 ms lower.
    EXPECT_GE(relogio.elapsed(), 850);
    EXPECT_EQ(espera.mostrados, QStringList{kDialogo});
    EXPECT_EQ(DialogosDeEspera::abertos(), 0);
    // The rollback discards 'outro', and the script's own update then replaces 'antes'.
    EXPECT_EQ(m.consulta(outro, QStringLiteral("select cic from ass001")).rows.at(0)[0].toString(), QStringLiteral("depois"));
}

} // namespace
