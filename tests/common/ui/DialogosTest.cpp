/*
 * Tests the message, question and file dialogs in two ways. Some tests create a DialogosGravados,
 * which answers from a queue and records each request, so no box appears. The others open real Qt
 * dialogs, whose calls block until the dialog closes; a zero-delay timer set beforehand runs
 * inside the dialog's event loop, reads its texts and dismisses it. Those tests install the
 * Portuguese translation before the dialog is built.
 */
#include "common/ui/Dialogos.h"
#include "common/ui/Traducao.h"
#include "support/DialogosGravados.h"
#include "support/EsperaEventos.h"
#include "support/ProgramaSimulado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using dialogos::Botao;
using dialogos::Tipo;
using testing_support::DialogosGravados;
using testing_support::ProgramaSimulado;

TEST(Dialogos, SystemMessagesByKind)
{
    ProgramaSimulado p;
    DialogosGravados d;
    // The number picks the kind: 0 is an error, 1 a warning, 2 information. Only the error gets
    // the contact text; the other two start with a bare carriage return.
    MensagemSistema(0, QStringLiteral("falhou"));
    MensagemSistema(1, QStringLiteral("cuidado"));
    MensagemSistema(2, QStringLiteral("Abriu a qryPadrao"));
    // Stops the test here if a request is missing, since the indexing below would run past the
    // list.
    ASSERT_EQ(d.pedidos.size(), 3);
    EXPECT_EQ(d.pedidos[0].tipo, Tipo::Erro);
    EXPECT_EQ(d.pedidos[0].texto, QStringLiteral("ERRO GRAVE. Favor contactar a Quinta Vera Imediatamente. suporte@exemplo.com.br\rfalhou"));
    EXPECT_EQ(d.pedidos[1].tipo, Tipo::Aviso);
    EXPECT_EQ(d.pedidos[1].texto, QStringLiteral("\rcuidado"));
    EXPECT_EQ(d.pedidos[2].tipo, Tipo::Informacao);
    EXPECT_EQ(d.pedidos[2].texto, QStringLiteral("\rAbriu a qryPadrao"));
    for (const auto &pedido : d.pedidos)
        EXPECT_EQ(pedido.botoes, QList<Botao>{Botao::Ok});
}

TEST(Dialogos, AnswersComeFromTheSeam)
{
    DialogosGravados d;
    // Answers are used up in the order they are queued, so these four must match the order of the
    // four calls below.
    d.responde(Botao::Nao);
    d.responde(Botao::Sim);
    d.responde(Botao::Ok, QStringLiteral("digitado"));
    d.responde(Botao::Cancelar);
    EXPECT_FALSE(dialogos::Confirma(QStringLiteral("Deseja enviar este erro diretamente para a Quinta Vera?")));
    EXPECT_TRUE(dialogos::Confirma(QStringLiteral("De novo?")));
    // The same variable supplies the initial text and receives the typed one, so the old value
    // must be read from the recorded request.
    QString valor = QStringLiteral("inicial");
    EXPECT_TRUE(dialogos::PerguntaTexto(QStringLiteral("Título"), QStringLiteral("Valor:"), valor));
    EXPECT_EQ(valor, QStringLiteral("digitado"));
    // A cancelled file dialog gives an empty path, which is how the caller recognises it.
    EXPECT_TRUE(dialogos::EscolheArquivoParaAbrir(QStringLiteral("Abrir"), QStringLiteral("*.lqv")).isEmpty());
    ASSERT_EQ(d.pedidos.size(), 4);
    EXPECT_EQ(d.pedidos[0].botoes, (QList<Botao>{Botao::Sim, Botao::Nao}));
    EXPECT_EQ(d.pedidos[2].valorInicial, QStringLiteral("inicial"));
    EXPECT_EQ(d.pedidos[3].tipo, Tipo::AbrirArquivo);
}

TEST(Dialogos, RealBoxesCarryPortugueseButtons)
{
    EXPECT_TRUE(InstalaTraducaoPortugues(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));

    // Inspect the real box once it is up, then answer "Não" by clicking it.
    QStringList legendas;
    // This fires only once Pergunta runs its own event loop, when the box is already the active
    // modal widget.
    QTimer::singleShot(0, [&legendas] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons())
            legendas << b->text();
        // The captions are gathered in a loop of their own because the click closes the box.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QStringLiteral("Não"))
                b->click();
    });
    EXPECT_EQ(dialogos::Pergunta(Tipo::Confirmacao, QStringLiteral("Pergunta?"), {Botao::Sim, Botao::Nao, Botao::Ok, Botao::Cancelar}),
              Botao::Nao);
    // The order of the buttons depends on the platform style, so the captions are sorted before
    // they are compared.
    legendas.sort();
    EXPECT_EQ(legendas, QStringList({"Cancelar", "Não", "Ok", "Sim"}));
}

TEST(Dialogos, RealFileDialogSpeaksPortugueseAndOpensInTheGivenFolder)
{
    EXPECT_TRUE(InstalaTraducaoPortugues(*qApp));
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("sub")));

    // Everything the dialog shows in words: labels, buttons, tips, column titles and the
    // kind of a folder in its list.
    QStringList textos;
    QString aberta;
    // Capturing locals by reference works because the blocking call below keeps them alive until
    // the timer has run.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialogo = qobject_cast<QFileDialog *>(modal);
        auto *modelo = dialogo ? dialogo->findChild<QFileSystemModel *>() : nullptr;
        if (!modelo) {
            ADD_FAILURE() << "no file dialog with its file list up";
            if (modal)
                modal->close(); // never leave the test waiting on it
            return;
        }
        aberta = dialogo->directory().absolutePath();
        const QModelIndex sub = modelo->index(pasta.filePath(QStringLiteral("sub")));
        // QFileSystemModel fills in file details in the background, so the type in column 2 may
        // still be empty. The wait ends as soon as it arrives, or after 3 seconds.
        testing_support::esperaAte([&] { return !modelo->data(sub.siblingAtColumn(2)).toString().isEmpty(); }, 3000);
        // This text has to go in first: the check after the dialog reads the folder's kind from
        // textos.first().
        textos << modelo->data(sub.siblingAtColumn(2)).toString();
        for (int c = 0; c < modelo->columnCount(); ++c)
            textos << modelo->headerData(c, Qt::Horizontal).toString();
        for (QLabel *l : dialogo->findChildren<QLabel *>())
            if (l->isVisible())
                textos << l->text();
        for (QAbstractButton *b : dialogo->findChildren<QAbstractButton *>())
            if (b->isVisible())
                textos << b->text() << b->toolTip();
        // Rejecting ends the blocking call, which then returns an empty path.
        dialogo->reject();
    });
    EXPECT_TRUE(dialogos::EscolheArquivoParaSalvar(QStringLiteral("Salvar CSV"), QStringLiteral("CSV (*.csv)"), pasta.path()).isEmpty());
    EXPECT_EQ(aberta, QDir(pasta.path()).absolutePath());
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.first(), QStringLiteral("Pasta"));
    const QStringList ingles = {"Folder", "File", "Look in", "Name", "Size", "Type", "Date Modified", "Save", "Cancel",
                                "Back", "Forward", "Parent Directory", "Create New Folder", "List View", "Detail View"};
    // The word boundaries match whole words only, so a longer word that merely contains "File" is
    // not reported.
    for (const QString &t : textos)
        for (const QString &palavra : ingles)
            EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("\\b") + palavra + QStringLiteral("\\b"))))
                << t.toStdString() << " in " << textos.join('|').toStdString();
}

TEST(Dialogos, SavedNamesWithoutExtensionTakeTheFiltersOne)
{
    struct Caso {
        const char *filtro, *digitado, *esperado;
    };
    // The extension comes from the first filter, so "lista" gains .lqv although *.* is offered
    // too. A *.* filter adds nothing, and an empty name stays empty instead of turning into
    // ".csv".
    const Caso casos[] = {
        {"Arquivos lista Quinta Vera (*.lqv);;Todos (*.*)", "/home/joao.silva/lista", "/home/joao.silva/lista.lqv"},
        {"CSV (*.csv)", "/tmp/jogos", "/tmp/jogos.csv"},
        {"PNG (*.png)", "/tmp/a.b/ocupacao.jpeg", "/tmp/a.b/ocupacao.jpeg"}, // an extension of its own stays
        {"Todos (*.*)", "/tmp/sem", "/tmp/sem"},
        {"CSV (*.csv)", "", ""}, // cancelled
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        // A new recorder for each case starts with no answers and no requests, so the count below
        // is exactly 1.
        DialogosGravados d;
        d.responde(Botao::Ok, QString::fromUtf8(c.digitado));
        EXPECT_EQ(dialogos::EscolheArquivoParaSalvar(QStringLiteral("Salvar"), QString::fromUtf8(c.filtro)),
                  QString::fromUtf8(c.esperado));
        ASSERT_EQ(d.pedidos.size(), 1);
        EXPECT_EQ(d.pedidos[0].tipo, Tipo::SalvarArquivo);
    }
}
