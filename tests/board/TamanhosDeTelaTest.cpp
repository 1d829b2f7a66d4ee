// The board and its dialogs on screens of several sizes: real windows on offscreen screens of
// 1024 x 600, 1366 x 768, 1920 x 1080 and 3840 x 2160 (telas.json), their geometry read back.

#include "common/ui/Dialogos.h"
#include "components/BitBtnPlus.h"
#include "data/RecargaAoVivo.h"
#include "registration/UCadastraParticipantes.h"
#include "search/UFrmPesqAss.h"
#include "support/QuadroDeTeste.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;

namespace {

// The screens, set up before the application starts (ctest sets the same).
const bool telasConfiguradas = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TELAS_JSON);
    return true;
}();

QScreen *tela(const char *nome)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == QLatin1String(nome))
            return s;
    return nullptr;
}

void processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The part of `w` on screen, in global coordinates: clipped by every parent up to its window.
QRect visivel(const QWidget *w)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return r;
}

// `w` wholly visible: not cut by a parent, and inside the free area of `s`.
::testing::AssertionResult inteiroNaTela(const QWidget *w, const QScreen *s)
{
    const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (visivel(w) != global || !s->availableGeometry().contains(global))
        return ::testing::AssertionFailure() << w->objectName().toStdString() << " \"" << w->property("text").toString().toStdString()
                                             << "\" at " << global.x() << "," << global.y() << " " << global.width() << "x"
                                             << global.height() << ", visible part " << visivel(w).width() << "x"
                                             << visivel(w).height();
    return ::testing::AssertionSuccess();
}

// The cards in place order: code, place, colour.
struct Cartao {
    int codigo;
    QPoint lugar;
    QColor cor;
};
QList<Cartao> cartoesEmOrdem(QuadroDeTeste &t)
{
    QList<PainelClicavel *> cartoes = t.cartoes();
    std::sort(cartoes.begin(), cartoes.end(), [](PainelClicavel *a, PainelClicavel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<Cartao> lista;
    for (PainelClicavel *c : cartoes)
        lista << Cartao{c->Tag, c->pos(), c->Cor()};
    return lista;
}

QList<PainelClicavel *> locais(TFrmFilaEventos &f)
{
    QList<PainelClicavel *> lista;
    for (int i = 1;; ++i) {
        auto *p = f.findChild<PainelClicavel *>(QStringLiteral("Painel_Evento_%1").arg(i));
        if (!p)
            return lista;
        lista << p;
    }
}

class TamanhosDeTela : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(telasConfiguradas);
        for (const char *nome : {"1366x768", "1024x600", "1920x1080", "3840x2160"})
            ASSERT_NE(tela(nome), nullptr) << "screen " << nome << " missing: run with QT_QPA_PLATFORM=offscreen:configfile=" TELAS_JSON;
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
        // Two more courts (three in the grid) and a queue of 13 in teams of two, three and one.
        t->executaClube({"insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (104, 'Quadra 4', 4, 10, 2)"});
        const int equipes[] = {1, 1, 2, 2, 2, 3, 4, 4, 5, 6, 6, 6, 7};
        for (int i = 0; i < 13; ++i)
            codigos << t->entrada(10, 1001 + i, QString::number(equipes[i]));
    }
    void TearDown() override
    {
        dialogos::instalaExecutorModal({});
        t.reset();
    }

    // The board as the program opens it on `s`: created, built, fitted to the screen, shown.
    TFrmFilaEventos &abreEm(QScreen *s)
    {
        t->m.inicia();
        t->quadro = std::make_unique<TFrmFilaEventos>(QStringList{QStringLiteral("FilaEventos")});
        TFrmFilaEventos &f = *t->quadro;
        f.move(s->availableGeometry().topLeft());
        f.FormCreate();
        f.AjustaATela();
        f.show();
        processa();
        t->m.dialogos.pedidos.clear();
        return f;
    }

    std::unique_ptr<QuadroDeTeste> t;
    QList<int> codigos;
};

// The designed size: 1065 x 735 on a screen that holds it.
constexpr QSize kProjetado(1065, 735);

TEST_P(TamanhosDeTela, AtTheDesignedSizeTheBoardKeepsItsGeometry)
{
    TFrmFilaEventos &f = abreEm(tela("1366x768"));
    EXPECT_EQ(f.size(), kProjetado);
    t->seleciona(10);
    processa();

    const int largura = (kProjetado.width() - 113) / 3;
    const QList<PainelClicavel *> barra = locais(f);
    ASSERT_EQ(barra.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(barra[i]->geometry(), QRect(113 + largura * i, 2, largura, 109)) << i;
    EXPECT_EQ(f.Panel2->geometry(), QRect(1, 1, 113, 111));
    EXPECT_EQ(f.Panel1->height(), 113);
    EXPECT_EQ(f.GroupBox1->mapTo(&f, QPoint(0, 0)).y() - f.menuBar()->height(), 113);
    EXPECT_EQ(f.GroupBox1->height(), 88);
    EXPECT_EQ(f.Panel9->height(), 52);
    EXPECT_EQ(f.Button2->geometry(), QRect(8, 9, 160, 33));
    EXPECT_EQ(f.Button1->geometry(), QRect(176, 9, 160, 33));
    EXPECT_EQ(f.BitBtnPlus1->geometry(), QRect(700, 9, 170, 33));
    EXPECT_EQ(f.BitBtnPlus2->geometry(), QRect(880, 9, 170, 33));
    // Six cards to a row: the seventh starts the second row.
    const QList<Cartao> cartoes = cartoesEmOrdem(*t);
    ASSERT_EQ(cartoes.size(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(cartoes[i].codigo, codigos[i]);
        EXPECT_EQ(cartoes[i].lugar, QPoint(i % 6 * 161, i / 6 * 287 + 10)) << i;
    }
    EXPECT_EQ(f.sb->widget()->size(), QSize(6 * 161, 3 * 287 + 10));
    const int coluna = (f.GroupBox1->contentsRect().width() - 4 - 30) / 3;
    ASSERT_EQ(f.sg1->columnCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f.sg1->columnWidth(c), coluna);
}

TEST_P(TamanhosDeTela, MaximisedOnALargeScreenTheBarAndGridSpanItAndCardsReflowWithoutARead)
{
    TFrmFilaEventos &f = abreEm(tela("1366x768"));
    t->seleciona(10);
    processa();
    const QList<Cartao> antes = cartoesEmOrdem(*t);
    ASSERT_EQ(antes.size(), 13);
    // The queue changes behind the board's back, and the board does not hear of it: a resize
    // that read the queue again would show it empty.
    f.Recarga()->Para();
    t->executaClube({"delete from cadastrados"});

    for (const char *nome : {"1920x1080", "3840x2160"}) {
        SCOPED_TRACE(nome);
        QScreen *s = tela(nome);
        f.showNormal();
        f.move(s->availableGeometry().topLeft());
        processa();
        f.showMaximized();
        processa();
        ASSERT_EQ(f.frameGeometry(), s->availableGeometry());

        // The location bar spans the width, its panels share it.
        const QList<PainelClicavel *> barra = locais(f);
        ASSERT_EQ(barra.size(), 3);
        EXPECT_EQ(f.Panel1->width(), f.width());
        const int largura = (f.width() - 113) / 3;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(barra[i]->geometry(), QRect(113 + largura * i, 2, largura, 109)) << i;
        EXPECT_GT(barra.last()->geometry().right(), f.width() - 4);
        // The court grid's columns share the grid's width.
        int colunas = 0;
        for (int c = 0; c < f.sg1->columnCount(); ++c)
            colunas += f.sg1->columnWidth(c);
        EXPECT_GT(colunas, f.sg1->width() - 40);
        EXPECT_LE(colunas, f.sg1->width());

        // As many cards to a row as fit, each the same size, in the same order and colours.
        const int porLinha = (f.sb->viewport()->width() - f.sb->verticalScrollBar()->sizeHint().width()) / 161;
        EXPECT_GT(porLinha, 6);
        const QList<Cartao> depois = cartoesEmOrdem(*t);
        ASSERT_EQ(depois.size(), antes.size());
        for (int i = 0; i < depois.size(); ++i) {
            EXPECT_EQ(depois[i].codigo, antes[i].codigo) << i;
            EXPECT_EQ(depois[i].cor, antes[i].cor) << i;
            EXPECT_EQ(depois[i].lugar, QPoint(i % porLinha * 161, i / porLinha * 287 + 10)) << i;
            EXPECT_EQ(t->cartao(depois[i].codigo)->size(), QSize(160, 268));
            EXPECT_TRUE(inteiroNaTela(t->cartao(depois[i].codigo), s)) << i;
        }
    }
    // Back to the designed size: six to a row again.
    f.showNormal();
    f.resize(kProjetado);
    processa();
    const QList<Cartao> projetado = cartoesEmOrdem(*t);
    ASSERT_EQ(projetado.size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(projetado[i].lugar, QPoint(i % 6 * 161, i / 6 * 287 + 10)) << i;
}

TEST_P(TamanhosDeTela, OnA1024x600ScreenEveryCommandIsReachableAndTheCardsScroll)
{
    // Nine more locations with long names: the bar no longer holds them at a readable width.
    for (int i = 1; i <= 9; ++i)
        t->executaClube({QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (%1, 'Quadras Poliesportivas %2', 'T')")
                             .arg(100 + i)
                             .arg(i)
                             .toUtf8()
                             .constData()});
    QScreen *s = tela("1024x600");
    TFrmFilaEventos &f = abreEm(s);
    t->seleciona(10);
    processa();
    EXPECT_TRUE(s->availableGeometry().contains(f.frameGeometry()));

    // The menus and their items.
    for (QAction *menu : f.menuBar()->actions()) {
        const QRect lugar(f.menuBar()->mapToGlobal(f.menuBar()->actionGeometry(menu).topLeft()), f.menuBar()->actionGeometry(menu).size());
        EXPECT_TRUE(s->availableGeometry().contains(lugar) && visivel(f.menuBar()).contains(lugar)) << menu->text().toStdString();
    }
    // The bottom bar's buttons, "Fecha" among them, and the face link's status line.
    for (QWidget *w : std::initializer_list<QWidget *>{f.Button1, f.Button2, f.BitBtnPlus1, f.BitBtnPlus2, f.lblBio, f.Panel2})
        EXPECT_TRUE(inteiroNaTela(w, s));
    // Every location panel wide enough for its caption's words, and brought into view by the
    // bar's scroll bar.
    const QList<PainelClicavel *> barra = locais(f);
    ASSERT_EQ(barra.size(), 12);
    for (PainelClicavel *p : barra) {
        for (const QString &palavra : p->text().split(QLatin1Char(' ')))
            EXPECT_GE(p->contentsRect().width(), p->fontMetrics().horizontalAdvance(palavra)) << p->text().toStdString();
        f.rolagemLocais->ensureWidgetVisible(p, 0, 0);
        processa();
        EXPECT_TRUE(inteiroNaTela(p, s));
    }
    // The cards' area scrolls down to the last row, which it shows whole.
    EXPECT_TRUE(inteiroNaTela(f.sb, s));
    EXPECT_GT(f.sb->verticalScrollBar()->maximum(), 0);
    PainelClicavel *ultimo = t->cartao(codigos.last());
    f.sb->ensureWidgetVisible(ultimo, 0, 0);
    processa();
    EXPECT_TRUE(inteiroNaTela(ultimo, s));

    // The dialogs the board opens fit the screen, their buttons (OK, "Fecha") on it.
    QStringList abertos;
    dialogos::instalaExecutorModal([&](QDialog *d) {
        d->show();
        processa();
        abertos << d->metaObject()->className();
        EXPECT_TRUE(s->availableGeometry().contains(d->frameGeometry()))
            << d->metaObject()->className() << " " << d->width() << "x" << d->height();
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
            if (b->isVisible()) {
                EXPECT_TRUE(inteiroNaTela(b, s)) << d->metaObject()->className();
            }
        }
        d->hide();
        return int(QDialog::Rejected);
    });
    for (QAction *a : {f.EntradanaFila1, f.RealizaEntrada, f.RegistraSadadeQuadra1, f.HistoricoSorteios1, f.TemposDeJogo1, f.Estatisticas1})
        a->trigger();
    EXPECT_EQ(abertos, QStringList({"TFrmCadastraParticipantes", "TFrmSelecionaCOMBO", "TFrmSelecionaCOMBO", "TFrmHistoricoSorteios",
                                    "TFrmTemposDeJogo", "TFrmEstatisticas"}));
}

TEST_P(TamanhosDeTela, TheMemberSearchOpensCentredAndWhollyOnA1366x768Screen)
{
    QScreen *s = tela("1366x768");
    TFrmFilaEventos &f = abreEm(s);
    t->seleciona(10);
    // The way the operator opens it: "Entrada na Fila", then "Novo Participante por Pesquisa".
    bool vista = false;
    dialogos::instalaExecutorModal([&](QDialog *d) {
        if (auto *cadastro = qobject_cast<TFrmCadastraParticipantes *>(d)) {
            cadastro->show();
            cadastro->ComboBox1->setCurrentIndex(0);
            processa();
            cadastro->Button2->click();
            cadastro->hide();
            return int(QDialog::Rejected);
        }
        auto *pesquisa = qobject_cast<TFrmPesqAss *>(d);
        EXPECT_NE(pesquisa, nullptr);
        if (!pesquisa)
            return int(QDialog::Rejected);
        vista = true;
        pesquisa->show();
        processa();
        const QRect livre = s->availableGeometry();
        EXPECT_TRUE(livre.contains(pesquisa->frameGeometry())) << pesquisa->x() << "," << pesquisa->y();
        EXPECT_LE((pesquisa->frameGeometry().center() - livre.center()).manhattanLength(), 2);
        for (QWidget *w : std::initializer_list<QWidget *>{pesquisa->gbPaginacao, pesquisa->btnAnt, pesquisa->edtPagina, pesquisa->btnProx,
                                                           pesquisa->DBGrid1, pesquisa->PageControl1})
            EXPECT_TRUE(inteiroNaTela(w, s));
        pesquisa->hide();
        return int(QDialog::Rejected);
    });
    f.EntradanaFila1->trigger();
    EXPECT_TRUE(vista);
}

INSTANTIATE_TEST_SUITE_P(Backends, TamanhosDeTela, ::testing::Values(Backend::Embedded, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend> &info) { return testing_support::backendName(info.param); });

} // namespace
