// The queue board against a real club database: locations, cards, courts, draw, clearing.

#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "components/BitBtnPlus.h"
#include "components/FotoCartao.h"
#include "components/USelecionaCOMBO.h"
#include "face/LinkFacial.h"
#include "support/QuadroDeTeste.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QSet>
#include <QTableWidget>

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

namespace {

QString texto(QWidget *pai, const QString &nome)
{
    auto *l = pai->findChild<QLabel *>(nome);
    return l ? l->text() : QStringLiteral("<none>");
}

// What the board shows of its cards: for each card in place order, its code, place, colour,
// texts and picture size; and the scroll box's size and the card counter.
QStringList vistaDosCartoes(QuadroDeTeste &t)
{
    QList<PainelClicavel *> cartoes = t.cartoes();
    // Sorts by y before x, which gives reading order: row by row, left to right. Two views can
    // then be compared line by line even when the cards come back from the board in a different
    // order.
    std::sort(cartoes.begin(), cartoes.end(), [](PainelClicavel *a, PainelClicavel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList vista;
    for (PainelClicavel *c : cartoes) {
        const QString n = QString::number(c->Tag);
        // Children are named after their card's Tag, so a card reused for another entry has to
        // rename them as well. The result is used unchecked: a card whose picture name does not
        // match its Tag stops the test here. A card without a photo gives a null image, which
        // prints as 0x0.
        const QImage foto = c->findChild<FotoCartao *>(QStringLiteral("imagem_") + n)->Foto();
        // Each arg call fills the lowest-numbered marker still left, so the calls have to stay in
        // the order of the markers. The call with three strings fills %4, %5 and %6 together.
        vista << QStringLiteral("%1 %2,%3 %4 [%5] [%6] %7x%8")
                     .arg(n)
                     .arg(c->x())
                     .arg(c->y())
                     .arg(c->Cor().name(), texto(c, QStringLiteral("etiqueta_") + n), texto(c, QStringLiteral("etiquetaB_") + n))
                     .arg(foto.width())
                     .arg(foto.height());
    }
    // The closing line makes two views differ when the cards match but the box kept an old size or
    // the counter was not set back.
    vista << QStringLiteral("sb %1x%2 ordem %3")
                 .arg(t.quadro->sb->widget()->width())
                 .arg(t.quadro->sb->widget()->height())
                 .arg(t.quadro->ordem);
    return vista;
}

} // namespace

// Checks the board as it stands before a location is chosen: -1 as the selection, neutral panels
// and a hidden court grid.
TEST(FilaEventos, LocationBarShowsTheActiveLocations)
{
    QuadroDeTeste t;
    TFrmFilaEventos &f = t.abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleciona grupo"));
    EXPECT_EQ(f.Panel2->text(), QStringLiteral("Fecha Fila"));
    EXPECT_EQ(f.evento_selecionado, -1);
    EXPECT_EQ(f.Cor1, cores::clBtnFace);
    EXPECT_EQ(f.Cor2, cores::clHighlight);
    // Only the end of the path is compared, since the folder in front of it depends on where the
    // test data lies.
    EXPECT_TRUE(f.LinkReconhecimento().Arquivo().endsWith(QStringLiteral("/Reconhecimento/tembro_identificacao.txt")));

    QList<int> tags;
    // The first 113 pixels are kept free and the rest is split by integer division. With a width
    // of 1013, each panel is 300 wide and they start at 113, 413 and 713; a remainder of one or
    // two pixels stays unused at the right.
    const int largura = (f.width() - 113) / 3;
    for (int i = 1; i <= 3; ++i) {
        auto *p = f.findChild<PainelClicavel *>(QStringLiteral("Painel_Evento_%1").arg(i));
        ASSERT_NE(p, nullptr) << i;
        tags << p->Tag;
        EXPECT_EQ(p->geometry(), QRect(113 + largura * (i - 1), 2, largura, 109));
        EXPECT_EQ(p->Cor(), cores::clBtnFace);
        EXPECT_EQ(p->parent(), f.Panel1);
    }
    // Panel names are numbered from 1 without gaps in the loop above, so a missing number 4 shows
    // that no further location got a panel.
    EXPECT_EQ(f.findChild<PainelClicavel *>(QStringLiteral("Painel_Evento_4")), nullptr);
    // The tags are sorted before comparing because this test fixes which locations appear, not
    // which panel each one gets.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, QList<int>({10, 20, 30}));
    EXPECT_EQ(t.local(10)->text(), QStringLiteral("Tênis"));
    EXPECT_TRUE(f.sg1->isHidden());
}

TEST(FilaEventos, CreationWaitsForTheConfigurationOrStaysEmpty)
{
    {
        // Created while the data module's deferred load is still pending: the board waits.
        QuadroDeTeste t;
        // The data module is built by hand here, without the fixture's opening call, so that the
        // form can be created before the deferred load has run. The global DM has to point at this
        // same instance.
        t.m.dm = std::make_unique<TDM>();
        DM = t.m.dm.get();
        DM->DataModuleCreate({QStringLiteral("FilaEventos")});
        // Both assertions are preconditions. If the configuration were already loaded, the check
        // after FormCreate would pass without the board having waited for anything.
        ASSERT_TRUE(DM->Timer1.isActive());
        ASSERT_FALSE(DM->Configuracoes_realizadas);
        TFrmFilaEventos f({QStringLiteral("FilaEventos")});
        f.FormCreate();
        EXPECT_TRUE(DM->Configuracoes_realizadas);
        EXPECT_NE(f.findChild<PainelClicavel *>(QStringLiteral("Painel_Evento_1")), nullptr);
    }
    {
        // No usable database: the board opens empty.
        testing_support::ModuloDados m;
        m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO=tembro_000.gdb\r\n"));
        m.inicia();
        // The second launch argument is what the facial link is later asked about; it has to
        // arrive even when no location can be read.
        TFrmFilaEventos f({QStringLiteral("FilaEventos"), QStringLiteral("INICIALIZA_FACIAL")});
        f.FormCreate();
        EXPECT_EQ(f.Panel2->text(), QStringLiteral("Fecha Fila"));
        EXPECT_TRUE(f.LinkReconhecimento().InicializaFacial());
        EXPECT_EQ(f.findChild<PainelClicavel *>(QStringLiteral("Painel_Evento_1")), nullptr);
        EXPECT_TRUE(f.sg1->isHidden());
    }
}

// Follows one selection through everything it fills: the location's colour, the cards with texts
// and photos, and the court grid. It then checks that a location without courts and the closing
// panel empty them again.
TEST(FilaEventos, ChoosingALocationShowsItsQueueAndCourts)
{
    QuadroDeTeste t;
    // The waiting teams run 7, 7, 8, 7 in order of entry. The colour changes whenever the team
    // text differs from the card before, so the expected colours are Cor2, Cor2, Cor1, Cor2. The
    // last 7 matches the first two only because two changes lie between them.
    const int a1 = t.entrada(10, 1001, QStringLiteral("7"));
    const int a2 = t.entrada(10, 1002, QStringLiteral("7"));
    const int b1 = t.entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"));
    t.entrada(10, 1004, QStringLiteral("9"), QStringLiteral("Sozinho"), QStringLiteral("T")); // served: not shown
    t.entrada(20, 1005, QStringLiteral("5"));                                               // another location
    const int c1 = t.entrada(10, 1006, QStringLiteral("7"), QStringLiteral("Sozinho"));     // same team text, not adjacent
    // Court 102 is occupied today with a fixed modification time, which is the text the grid must
    // show. Court 101 has a row of yesterday only, so it must still count as free.
    t.executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA, MODIFICACAO) "
                    "values (102, 1, '000', current_date, 1, 0, current_date + time '09:35:00')",
                    "insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA, MODIFICACAO) "
                    "values (101, 1, '000', current_date - 1, 1, 0, current_date - 1)"});
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    EXPECT_EQ(f.evento_selecionado, 10);
    EXPECT_EQ(t.local(10)->Cor(), cores::clYellow);
    EXPECT_EQ(t.local(20)->Cor(), cores::clBtnFace);

    ASSERT_EQ(t.cartoes().size(), 4);
    struct Esperado { int codigo; int coluna; QColor cor; QString categoria; QString equipe; };
    const Esperado esperados[] = {{a1, 0, cores::clHighlight, "DUPLA", "7"}, {a2, 1, cores::clHighlight, "DUPLA", "7"},
                                  {b1, 2, cores::clBtnFace, "Individual", "8"}, {c1, 3, cores::clHighlight, "Sozinho", "7"}};
    for (const Esperado &e : esperados) {
        PainelClicavel *c = t.cartao(e.codigo);
        ASSERT_NE(c, nullptr) << e.codigo;
        // Cards are 160 wide and placed every 161 pixels, which leaves a one-pixel gap. Column 3
        // therefore starts at 483.
        EXPECT_EQ(c->geometry(), QRect(e.coluna * 161, 10, 160, 268));
        EXPECT_EQ(c->Cor(), e.cor) << e.codigo;
        EXPECT_EQ(c->text(), QStringLiteral("Informacao"));
        EXPECT_EQ(c->Tag, e.codigo);
        EXPECT_EQ(c->parent(), f.sb->widget());
        const QString n = QString::number(e.codigo);
        auto *rotulo = c->findChild<QLabel *>(QStringLiteral("etiqueta_") + n);
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->geometry(), QRect(1, 213, 158, 34));
        EXPECT_EQ(rotulo->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(rotulo->font().pixelSize(), 11);
        EXPECT_EQ(texto(c, QStringLiteral("etiquetaB_") + n), e.categoria + QStringLiteral(" / Partida: ") + e.equipe);
        EXPECT_EQ(c->findChild<QLabel *>(QStringLiteral("imagem_") + n)->geometry(), QRect(4, 6, 150, 200));
    }
    EXPECT_EQ(texto(t.cartao(a1), QStringLiteral("etiqueta_%1").arg(a1)), QStringLiteral("%1-SÓCIO 1001").arg(a1));
    // Photos: the thumbnail when there is one, else the full photo; none for a member without.
    const QImage foto1 = t.cartao(a1)->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(a1))->Foto();
    const QImage foto2 = t.cartao(a2)->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(a2))->Foto();
    ASSERT_FALSE(foto1.isNull());
    ASSERT_FALSE(foto2.isNull());
    // The channel tells whose picture was loaded: red for the first member, green for the second.
    // The limit is 200 and not 255 to leave room for small colour changes from JPEG compression.
    EXPECT_GT(QColor(foto1.pixel(10, 10)).red(), 200);
    EXPECT_GT(QColor(foto2.pixel(10, 10)).green(), 200);
    EXPECT_TRUE(t.cartao(b1)->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(b1))->Foto().isNull());
    // What the operator sees: the picture box painted with the photo.
    const QImage pintada = t.cartao(a2)->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(a2))->grab().toImage();
    // The point (75, 100) is the middle of the 150 x 200 picture box, so it lies inside the photo
    // even if a margin is left around it.
    EXPECT_GT(QColor(pintada.pixel(75, 100)).green(), 200);

    // The court grid: free courts first, the one in use today with its time; a court in
    // reform (no capacity) is left out; yesterday's occupation does not count.
    ASSERT_FALSE(f.sg1->isHidden());
    ASSERT_EQ(f.sg1->columnCount(), 2);
    EXPECT_EQ(f.sg1->item(0, 0)->text(), QStringLiteral("Central"));
    EXPECT_EQ(f.sg1->item(1, 0)->text(), QStringLiteral("LIVRE"));
    EXPECT_EQ(f.sg1->item(0, 1)->text(), QStringLiteral("Quadra: 2"));
    EXPECT_EQ(f.sg1->item(1, 1)->text(), QStringLiteral("09:35"));

    // A location without courts: one empty column. "Fecha Fila" clears everything.
    t.seleciona(30);
    EXPECT_TRUE(t.cartoes().isEmpty());
    EXPECT_EQ(f.sg1->columnCount(), 1);
    // The column exists but holds no cell item, which is why the pointer itself is checked and not
    // its text.
    EXPECT_EQ(f.sg1->item(0, 0), nullptr);
    f.Panel2Click();
    EXPECT_EQ(f.evento_selecionado, -1);
    EXPECT_TRUE(f.sg1->isHidden());
    EXPECT_EQ(t.local(30)->Cor(), cores::clBtnFace);
}

// Enters members through the board and not through the fixture, so the duplicate check, the
// insert, the log and the placing of the card all run together.
TEST(FilaEventos, AddingEntriesChecksDuplicatesAndLaysCardsOutSixToARow)
{
    QuadroDeTeste t;
    // This member has a row for the same location that is already served. It is used further down
    // to show that the duplicate check looks at waiting entries only.
    t.entrada(10, 1010, QStringLiteral("3"), QStringLiteral("Sozinho"), QStringLiteral("T")); // served earlier
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    // The names contain an apostrophe, so an insert that pasted them unescaped into the SQL text
    // would fail. Seven entries are needed to reach the second row, as six fill the first.
    for (int i = 1; i <= 7; ++i)
        f.Inclui_Nome(true, 1000 + i, QStringLiteral("SÓCIO D'%1").arg(i), QStringLiteral("55"), QStringLiteral("DUPLA"), -1, &f);
    const fb::ResultSet linhas = t.clube(QStringLiteral(
        "select codigo, Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO from cadastrados where PAGO = 'F' order by codigo"));
    ASSERT_EQ(linhas.rows.size(), 7u);
    EXPECT_EQ(linhas.rows[0][3].toString(), QStringLiteral("SÓCIO D'1"));
    EXPECT_EQ(linhas.rows[0][4].toDate(), QDate::currentDate());
    EXPECT_EQ(linhas.rows[0][5].toInt(), 0);
    EXPECT_EQ(linhas.rows[0][6].toString(), QStringLiteral("55"));
    EXPECT_EQ(f.ordem, 7);
    // Codes rise in the order of entry, so the last row of the ordered result belongs to the
    // seventh card.
    const int setimo = linhas.rows[6][0].toInt();
    ASSERT_NE(t.cartao(setimo), nullptr);
    // Position 6, counted from 0, gives row 6 / 6 = 1 and column 6 % 6 = 0. Rows are 287 pixels
    // apart and start at 10, hence y = 297.
    EXPECT_EQ(t.cartao(setimo)->geometry(), QRect(0, 297, 160, 268)); // row 1, column 0
    // One log row is expected for each accepted entry. The entry made by the fixture does not
    // count, as it did not pass through the form.
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from log_SISTEMA where LOG_ERRO = 'F' and Formulario = 'FrmFilaEventos'"))
                  .rows[0][0].toInt(), 7);

    // Already waiting: refused; served before: may enter again.
    f.Inclui_Nome(true, 1003, QStringLiteral("SÓCIO 3"), QStringLiteral("56"), QStringLiteral("DUPLA"), -1, &f);
    EXPECT_EQ(t.m.dialogos.textos(), QStringList{QStringLiteral("O cadastro de SÓCIO 3já encontra-se na lista deste evento.")});
    f.Inclui_Nome(true, 1010, QStringLiteral("SÓCIO 10"), QStringLiteral("56"), QStringLiteral("Sozinho"), -1, &f);
    // Seven waiting plus the readmitted member make 8; the refused member 1003 added nothing. The
    // counter below has to agree, because it decides where the next card goes.
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where PAGO = 'F'")).rows[0][0].toInt(), 8);
    EXPECT_EQ(f.ordem, 8);

    // Reloading the queue never writes and never asks.
    t.m.dialogos.pedidos.clear();
    f.LimpaCartoes(true, &f);
    EXPECT_EQ(t.cartoes().size(), 8);
    EXPECT_TRUE(t.m.dialogos.pedidos.isEmpty());
    // The total is 9: the 8 waiting entries and the one served earlier, which keeps its row.
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados")).rows[0][0].toInt(), 9);
}

// Guards against re-entry: a load that lets messages run can be interrupted by an insert, another
// load and a court query. The outer load must then neither add cards twice nor go on with results
// the inner calls have replaced.
TEST(FilaEventos, OperationsRunFromTheMessagePumpInsideAQueueLoadLeaveOneCardPerEntry)
{
    QuadroDeTeste t;
    QList<int> codigos;
    for (int i = 1; i <= 3; ++i)
        codigos << t.entrada(10, 1000 + i, QString::number(i));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    ASSERT_EQ(t.cartoes().size(), 3);

    // A timer fires while the next load lets messages run: it enters a member (as the face
    // link does), asks for a reload and reads through the shared queries.
    bool disparou = false;
    // A zero timeout fires as soon as events are processed. Nothing between here and the load
    // below runs the event loop, so the callback can only run inside that load.
    QTimer::singleShot(0, &f, [&] {
        disparou = true;
        f.Inclui_Nome(true, 1004, QStringLiteral("SÓCIO 1004"), QStringLiteral("4"), QStringLiteral("DUPLA"), -1, &f);
        f.LimpaCartoes(true, &f);
        f.CarregaQuadras();
    });
    f.LimpaCartoes(true, &f);
    // Without this the test could pass for the wrong reason: if the load stopped processing
    // messages, nothing would have interrupted it.
    ASSERT_TRUE(disparou);

    const fb::ResultSet fila = t.clube(QStringLiteral("select codigo from cadastrados where evento = 10 and PAGO = 'F' order by codigo"));
    ASSERT_EQ(fila.rows.size(), 4u);
    // Three entries from the fixture and one from the timer. A card added by both the inner and
    // the outer load would show up here as a higher count, or below as a shifted position.
    ASSERT_EQ(t.cartoes().size(), 4);
    EXPECT_EQ(f.ordem, 4);
    for (int i = 0; i < 4; ++i) {
        const int codigo = fila.rows[static_cast<size_t>(i)][0].toInt();
        ASSERT_NE(t.cartao(codigo), nullptr) << codigo;
        EXPECT_EQ(t.cartao(codigo)->geometry(), QRect(i * 161, 10, 160, 268)) << codigo;
    }
    EXPECT_EQ(f.sg1->columnCount(), 2);
}

// Covers marking with the mouse, with the two buttons and by direct call, then removal of what is
// marked. Marking is shown by the card's colour alone, so unmarking has to find the team colour
// again.
TEST(FilaEventos, MarkingAndRemovingCards)
{
    QuadroDeTeste t;
    QList<int> codigos;
    for (int i = 1; i <= 4; ++i)
        codigos << t.entrada(10, 1000 + i, QString::number(i));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    // A click on a card's picture or labels marks it; a second click unmarks it.
    // Each team keeps its colour: the four teams alternate the two team colours.
    QList<QColor> daEquipe;
    // The colours are noted before anything is marked, as they are what every unmarking below is
    // compared with.
    for (const int codigo : codigos)
        daEquipe << t.cartao(codigo)->Cor();
    EXPECT_NE(daEquipe[0], daEquipe[1]);
    EXPECT_EQ(daEquipe[0], daEquipe[2]);
    QLabel *imagem = t.cartao(codigos[1])->findChild<QLabel *>(QStringLiteral("imagem_%1").arg(codigos[1]));
    // Only a press is sent, with no release, so marking has to react to the press. The child gets
    // the event directly and must pass the click on to its card.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(imagem, &press);
    EXPECT_EQ(t.cartao(codigos[1])->Cor(), cores::clYellow);
    QLabel *rotulo = t.cartao(codigos[1])->findChild<QLabel *>(QStringLiteral("etiquetaB_%1").arg(codigos[1]));
    QCoreApplication::sendEvent(rotulo, &press);
    EXPECT_EQ(t.cartao(codigos[1])->Cor(), daEquipe[1]); // unmarking gives the team colour back
    f.Button1Click();
    for (PainelClicavel *c : t.cartoes())
        EXPECT_EQ(c->Cor(), cores::clYellow);
    f.Button2Click();
    for (int i = 0; i < codigos.size(); ++i)
        EXPECT_EQ(t.cartao(codigos[i])->Cor(), daEquipe[i]) << i;

    f.MarcaCartao(t.cartao(codigos[1]));
    f.MarcaCartao(t.cartao(codigos[2]));
    // Works on the marked cards and deletes their rows from the database too, as the counts below
    // show: 4 entries less 2 leaves 2.
    f.RemoveInscricoesSelecionadas();
    EXPECT_EQ(t.cartao(codigos[1]), nullptr);
    EXPECT_EQ(t.cartao(codigos[2]), nullptr);
    EXPECT_EQ(t.cartao(codigos[3])->geometry().left(), 3 * 161); // the gap stays
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados")).rows[0][0].toInt(), 2);
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where codigo in (%1, %2)").arg(codigos[1]).arg(codigos[2]))
                  .rows[0][0].toInt(), 0);
    // The next card goes after the last position used.
    f.Inclui_Nome(true, 1009, QStringLiteral("SÓCIO 9"), QStringLiteral("9"), QStringLiteral("DUPLA"), -1, &f);
    const int novo = t.clube(QStringLiteral("select max(codigo) from cadastrados")).rows[0][0].toInt();
    // Removal does not lower the position counter. With four places used, the new card goes to
    // position 4 at x = 644, although only two other cards are left.
    EXPECT_EQ(t.cartao(novo)->geometry().left(), 4 * 161);
}

namespace {

// Answers the court dialog: records what it offered and picks `codigo` (0: none), or cancels.
struct RespostaQuadra {
    QString explicacao;
    QString rotulo;
    QStringList quadras;
    void instala(int codigo, bool confirma = true)
    {
        // The installed function keeps a pointer to this object, so the object has to live as long
        // as the function stays installed.
        dialogos::instalaExecutorModal([this, codigo, confirma](QDialog *d) {
            // The cast is unchecked: while this answer is installed, the court dialog is the only
            // modal dialog that may open.
            auto *f = static_cast<TFrmSelecionaCOMBO *>(d);
            explicacao = f->lblInformacao->text();
            rotulo = f->Label1->text();
            // The same object answers several dialogs in one test, so the list is emptied to hold
            // the latest offer only.
            quadras.clear();
            for (int i = 0; i < f->cbItem->count(); ++i)
                quadras << f->cbItem->itemText(i);
            // With code 0 the combo is left untouched, which lets a test press OK without having
            // chosen a court.
            if (codigo > 0)
                f->cbItem->Posiciona(codigo);
            (confirma ? f->BitBtn1 : f->BitBtn2)->click();
            return f->result();
        });
    }
    // Takes the answer out again before the object goes, so that no later dialog calls into a
    // destroyed one.
    ~RespostaQuadra() { dialogos::instalaExecutorModal({}); }
};

} // namespace

// The operator's confirmation arrives after the end of the program was requested. For both court
// operations this has to count as a cancel: no row changes and no message appears.
TEST(FilaEventos, ACourtDialogOpenWhenTheProgramIsAskedToEndIsCancelled)
{
    QuadroDeTeste t;
    t.entrada(10, 1001, QStringLiteral("7"), QStringLiteral("Sozinho"));
    // Occupies court 101 today so that the release has a court to offer; court 102 stays free for
    // the entry.
    t.executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA, MODIFICACAO) "
                    "values (101, 1, '000', current_date, 1, 0, current_timestamp)"});
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    const struct {
        const char *operacao;
        int quadra;
        void (TFrmFilaEventos::*clique)();
    } casos[] = {{"court entry", 102, &TFrmFilaEventos::RealizaEntradaClick},
                 {"court release", 101, &TFrmFilaEventos::RegistraSadadeQuadra1Click}};
    // Puts the whole occupation table into one string: the row count, then code:court:state for
    // each row. A single row with code 1 reads "1 1:101:1". An insert would change the count, and
    // a release would turn the final 1 into 9.
    const QString ocupacao =
        QStringLiteral("select count(*) || ' ' || list(CODIGO || ':' || CODACOMODACAO || ':' || TIPORESERVA) from SRRESERVAS");
    const QString antes = t.clube(ocupacao).rows[0][0].toString();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.operacao);
        // The end is asked for while the operator has the dialog open; the court is then confirmed.
        QuadroDeTeste::respondeQuadra(c.quadra, [] { aplicacao::solicitaTermino(); });
        (f.*c.clique)();
        // The dialog answer and the end request are global, so both are reset before the next
        // case. Otherwise the second operation would start with the end already requested.
        dialogos::instalaExecutorModal({});
        aplicacao::esqueceTermino();
        EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where PAGO = 'F'")).rows[0][0].toInt(), 1);
        EXPECT_EQ(t.clube(ocupacao).rows[0][0].toString(), antes);
        EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SRFICHARESERVA")).rows[0][0].toInt(), 0);
        EXPECT_TRUE(t.m.dialogos.textos().isEmpty());
    }
}

// Runs a full court cycle: the team at the head of the queue goes in, the court shows as occupied,
// and the release closes the same rows.
TEST(FilaEventos, CourtEntrySendsTheHeadTeamAndExitReleasesTheCourt)
{
    QuadroDeTeste t;
    const int a1 = t.entrada(10, 1001, QStringLiteral("7"), QStringLiteral("DUPLA"));
    const int a2 = t.entrada(10, 1002, QStringLiteral("7"), QStringLiteral("DUPLA"));
    const int b1 = t.entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"));
    // Team 7 is split on purpose, with team 8 between its two halves, to check that the whole team
    // is called and not only the cards next to each other at the head.
    const int a3 = t.entrada(10, 1004, QStringLiteral("7"), QStringLiteral("DUPLA")); // behind another team
    const int a4 = t.entrada(10, 1005, QStringLiteral("7"), QStringLiteral("DUPLA"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    RespostaQuadra r;
    r.instala(102);
    f.RealizaEntradaClick();
    EXPECT_EQ(r.explicacao, QStringLiteral("Confirme a quadra para ocupação do tipo: DUPLA - Jogo: 7"));
    EXPECT_EQ(r.rotulo, QStringLiteral("Selecione a Quadra"));
    EXPECT_EQ(r.quadras, QStringList({"Central", "Quadra: 2"}));

    // The inner select sets the order before list joins the codes, so the text can be compared
    // with the codes in order of entry.
    EXPECT_EQ(t.clube(QStringLiteral("select list(codigo) from (select codigo from cadastrados where PAGO = 'T' order by codigo)")).rows[0][0].toString(),
              QStringLiteral("%1,%2,%3,%4").arg(a1).arg(a2).arg(a3).arg(a4));
    const fb::ResultSet fichas = t.clube(QStringLiteral(
        "select COTA, ACOM1, CODUSUARIO, TIPO, \"DATA\", DATA_INI, DATA_FIM, HORAINICIO, CONFIRMACAO_INSCRICAO, ENTRADA, HORAFIM "
        "from SRFICHARESERVA order by CODIGO"));
    ASSERT_EQ(fichas.rows.size(), 4u);
    EXPECT_EQ(fichas.rows[0][0].toInt(), 1001);
    EXPECT_EQ(fichas.rows[3][0].toInt(), 1005);
    for (const auto &linha : fichas.rows) {
        // The chosen court's code is stored in ACOM1. Each player of the team has a row of their
        // own with the same court.
        EXPECT_EQ(linha[1].toInt(), 102);
        EXPECT_EQ(linha[2].toInt(), 0);
        EXPECT_TRUE(linha[3].isNull());
        EXPECT_EQ(linha[4].toDate(), QDate::currentDate());
        EXPECT_FALSE(linha[7].isNull());
        // An empty HORAFIM marks a game still running; the release further down is what fills it.
        EXPECT_TRUE(linha[10].isNull());
    }
    const fb::ResultSet ocupacao = t.clube(QStringLiteral(
        "select CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA from SRRESERVAS order by CODIGO"));
    ASSERT_EQ(ocupacao.rows.size(), 4u);
    // The value is cut from the first entry's code, padded to six digits: three characters
    // starting at index 2. Code 1234 becomes 001234 and gives 123, while a code below 10 gives
    // 000.
    EXPECT_EQ(ocupacao.rows[0][2].toString(), QStringLiteral("%1").arg(a1, 6, 10, QLatin1Char('0')).mid(2, 3));
    for (const auto &linha : ocupacao.rows) {
        EXPECT_EQ(linha[0].toInt(), 102);
        EXPECT_EQ(linha[4].toInt(), 1);
        EXPECT_EQ(linha[5].toInt(), 0);
    }
    // One group, one commit: four statements of each kind logged, then the board reloaded.
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from log_SISTEMA where cast(Instrucao as varchar(300)) starting with 'INSERT INTO SRRESERVAS'"))
                  .rows[0][0].toInt(), 4);
    ASSERT_EQ(t.cartoes().size(), 1);
    EXPECT_NE(t.cartao(b1), nullptr);
    // The occupied court comes after the free one, so column 1 has to be court 102, and its second
    // row now holds a time.
    EXPECT_EQ(f.sg1->item(0, 1)->text(), QStringLiteral("Quadra: 2"));
    EXPECT_NE(f.sg1->item(1, 1)->text(), QStringLiteral("LIVRE"));

    // Exit: only occupied courts are offered; the court's rows of today are closed.
    r.instala(102);
    f.RegistraSadadeQuadra1Click();
    EXPECT_EQ(r.explicacao, QStringLiteral("Confirme a quadra para liberação"));
    EXPECT_EQ(r.quadras, QStringList{QStringLiteral("Quadra: 2")});
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SRFICHARESERVA where HORAFIM is not null and DATA_FIM = current_date "
                                     "and CANCELAMENTO_INSCRICAO is not null")).rows[0][0].toInt(), 4);
    // Release keeps the occupation rows and moves TIPORESERVA from 1 to 9, which makes the grid
    // show the court as free again.
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 9")).rows[0][0].toInt(), 4);
    EXPECT_EQ(f.sg1->item(1, 0)->text(), QStringLiteral("LIVRE"));
    EXPECT_EQ(f.sg1->item(1, 1)->text(), QStringLiteral("LIVRE"));
}

TEST(FilaEventos, CancelledOrEmptyCourtChoiceWritesNothing)
{
    QuadroDeTeste t;
    t.entrada(10, 1001, QStringLiteral("7"));
    TFrmFilaEventos &f = t.abre();
    RespostaQuadra r;
    // Before a location is chosen the court entry opens no dialog at all.
    r.instala(101, true);
    // Set after installing the answer, because any dialog that opened would overwrite it. Finding
    // the text unchanged proves that none did.
    r.explicacao = QStringLiteral("<não aberto>");
    f.RealizaEntradaClick();
    EXPECT_EQ(r.explicacao, QStringLiteral("<não aberto>"));
    t.seleciona(10);
    r.instala(101, false);
    f.RealizaEntradaClick();
    r.instala(0, true); // OK without a court
    f.RealizaEntradaClick();
    // Two attempts but one message: cancelling is silent, and only OK without a court is reported.
    EXPECT_EQ(t.m.dialogos.textos(), QStringList{QStringLiteral("Nenhuma quadra foi selecionada. Nada foi registrado.")});
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SRRESERVAS")).rows[0][0].toInt(), 0);
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SRFICHARESERVA")).rows[0][0].toInt(), 0);
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where PAGO = 'F'")).rows[0][0].toInt(), 1);
    EXPECT_EQ(t.cartoes().size(), 1);
}

TEST(FilaEventos, TheDrawGivesEveryEntryADistinctPositionOnce)
{
    QuadroDeTeste t;
    QList<int> codigos;
    // The sixth entry is already served. It takes part in the draw but gets no card.
    for (int i = 1; i <= 6; ++i)
        codigos << t.entrada(10, 1000 + i, QString::number(i), QStringLiteral("Sozinho"), i == 6 ? QStringLiteral("T") : QStringLiteral("F"));
    t.entrada(20, 1010, QStringLiteral("20")); // another location keeps sorteio 0
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    f.RealizaSorteio1Click();
    // The draw is random, so the test does not look at who got which place. Sorted, six distinct
    // positions from 1 to 6 can only read 1 to 6; a repeated or skipped number breaks the
    // comparison.
    const fb::ResultSet r = t.clube(QStringLiteral("select sorteio from cadastrados where evento = 10 order by sorteio"));
    QList<int> posicoes;
    for (const auto &linha : r.rows)
        posicoes << linha[0].toInt();
    EXPECT_EQ(posicoes, QList<int>({1, 2, 3, 4, 5, 6})); // served entries are drawn too
    EXPECT_EQ(t.clube(QStringLiteral("select sorteio from cadastrados where evento = 20")).rows[0][0].toInt(), 0);
    // Asks whether a position is taken: 3 has been given out, while 7 lies beyond the six entries.
    EXPECT_TRUE(f.JaSorteado(3));
    EXPECT_FALSE(f.JaSorteado(7));
    // The cards follow the drawn order.
    const fb::ResultSet ordem = t.clube(QStringLiteral("select codigo from cadastrados where evento = 10 and PAGO = 'F' order by sorteio, codigo"));
    // The served entry holds one of the six positions but leaves no gap on screen, since the five
    // cards are placed by their index in the waiting list and not by the drawn number.
    for (size_t i = 0; i < ordem.rows.size(); ++i)
        EXPECT_EQ(t.cartao(ordem.rows[i][0].toInt())->geometry().left(), static_cast<int>(i) * 161);

    // Drawn once only.
    f.RealizaSorteio1Click();
    EXPECT_EQ(t.m.dialogos.textos(), QStringList{QStringLiteral("Já foi realizado sorteio para estas inscrições")});
    // A new entry (sorteio 0) heads the queue.
    const int novo = t.entrada(10, 1011, QStringLiteral("11"));
    f.LimpaCartoes(true, &f);
    // Drawn positions start at 1, so the undrawn 0 sorts before them and the newcomer takes the
    // first place.
    EXPECT_EQ(t.cartao(novo)->geometry().left(), 0);
}

// After each operation the view is taken twice, once as the operation left it and once after a
// full reload. Any difference means the operation left something stale on the screen.
TEST(FilaEventos, AfterTheDrawAndCourtEntryTheCardsAreWhatAFullReloadShows)
{
    QuadroDeTeste t;
    // Teams come out as 1, 1, 2, 2, 3, 3, 4, 4, 5, and every third entry is Individual. Team 2
    // therefore mixes both categories, with entry 3 Individual and entry 4 DUPLA.
    for (int i = 1; i <= 9; ++i)
        t.entrada(10, 1000 + i, QString::number((i + 1) / 2), i % 3 ? QStringLiteral("DUPLA") : QStringLiteral("Individual"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    f.Button1Click(); // marks are not kept by a reload
    // Another station changes the queue meanwhile: one entry more, one less.
    t.entrada(10, 1015, QStringLiteral("15"));
    // Both changes go straight to the database, so the board's cards are out of date when the draw
    // starts. One more and one less keeps the waiting count at 9.
    t.executaClube({"delete from cadastrados where matricula = 1004"});

    f.RealizaSorteio1Click();
    const QStringList depoisDoSorteio = vistaDosCartoes(t);
    f.LimpaCartoes(true, &f);
    EXPECT_EQ(depoisDoSorteio, vistaDosCartoes(t));

    RespostaQuadra r;
    r.instala(101);
    f.RealizaEntradaClick();
    const QStringList depoisDaEntrada = vistaDosCartoes(t);
    f.LimpaCartoes(true, &f);
    EXPECT_EQ(depoisDaEntrada, vistaDosCartoes(t));
    // Two equal views would also result if the court entry had done nothing, so this checks that
    // at least one entry really left the queue.
    EXPECT_LT(t.cartoes().size(), 9);
}

namespace {

// Counts the times cards in the board's box are hidden.
struct ContaOcultos : QObject {
    int ocultos = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The comparison adds 1 for a hide event and 0 for any other. Returning false afterwards
        // lets the card handle the event as usual.
        ocultos += e->type() == QEvent::Hide;
        return false;
    }
};

} // namespace

TEST(FilaEventos, AFullReloadKeepsTheCardsOnScreenAndGivesThemTheQueueAsItIsNow)
{
    QuadroDeTeste t;
    const int a = t.entrada(10, 1001, QStringLiteral("1"));
    const int b = t.entrada(10, 1003, QStringLiteral("2"));
    const int c = t.entrada(10, 1004, QStringLiteral("2"));
    t.entrada(30, 1005, QStringLiteral("9"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    // The pointers are kept to compare identity later: the reload has to reuse these very widgets,
    // not build equal ones.
    const QList<PainelClicavel *> antes = t.cartoes();
    ASSERT_EQ(antes.size(), 3);
    ContaOcultos filtro;
    for (PainelClicavel *p : antes)
        p->installEventFilter(&filtro);
    f.MarcaCartao(t.cartao(a));
    // Meanwhile another station serves one entry and adds another, and member 1001 gets a
    // new thumbnail.
    t.executaClube({"update cadastrados set pago = 'T' where matricula = 1003"});
    const int d = t.entrada(10, 1006, QStringLiteral("3"));
    {
        // The photos live in a database of their own, so the change needs its own connection. The
        // block ends the query and the connection before the queue is loaded again.
        fb::Connection imagens;
        imagens.attach(t.m.imagens);
        TFDQueryLegado foto(&imagens);
        foto.setCommandtext(QStringLiteral("update fotos set imagem_mini = ? where codigo = 1001"));
        foto.Params(0).AsBlob(testing_support::jpegDeCor(QSize(120, 160), Qt::yellow));
        foto.ExecSQL();
    }

    // Choosing the location that is already selected is not a no-op; it reads the queue again.
    t.seleciona(10);
    // The same widgets, none hidden: the served entry's card serves the new entry.
    EXPECT_EQ(filtro.ocultos, 0);
    QList<PainelClicavel *> depois = t.cartoes();
    // Compared as sets because a widget may serve a different entry or place than before. Three
    // were waiting and three are waiting now, so three widgets are enough.
    EXPECT_EQ(QSet<PainelClicavel *>(depois.begin(), depois.end()), QSet<PainelClicavel *>(antes.begin(), antes.end()));
    EXPECT_EQ(t.cartao(b), nullptr);
    for (int codigo : {a, c, d})
        ASSERT_NE(t.cartao(codigo), nullptr) << codigo;
    EXPECT_EQ(texto(t.cartao(d), QStringLiteral("etiqueta_%1").arg(d)), QStringLiteral("%1-SÓCIO 1006").arg(d));
    EXPECT_EQ(t.cartao(d)->geometry(), QRect(2 * 161, 10, 160, 268));
    // Marks go; every picture is read again.
    EXPECT_EQ(t.cartao(a)->Cor(), cores::clHighlight);
    const QImage foto = t.cartao(a)->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(a))->Foto();
    ASSERT_FALSE(foto.isNull());
    EXPECT_GT(qRed(foto.pixel(foto.width() / 2, foto.height() / 2)), 200);
    // Red alone would prove nothing, since this member's earlier picture was red already. High
    // green together with high red means the new yellow thumbnail was read.
    EXPECT_GT(qGreen(foto.pixel(foto.width() / 2, foto.height() / 2)), 200);

    // Another location with fewer entries: the cards not needed leave the screen, none is built.
    t.seleciona(30);
    ASSERT_EQ(t.cartoes().size(), 1);
    int visiveis = 0;
    // Goes through the box's direct children and not through the fixture's list, so that cards
    // left over but hidden are looked at too.
    for (PainelClicavel *p : f.sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(antes.contains(p));
        visiveis += p->isVisible();
    }
    EXPECT_EQ(visiveis, 1);
    // One row of 287 pixels plus the top margin of 10: the box shrinks to the rows in use and does
    // not keep room for hidden cards.
    EXPECT_EQ(f.sb->widget()->height(), 287 + 10);
}

// Clearing deletes only the rows with location -1, yet it takes all cards off the screen. The
// entry of location 10 stays in the database and the location stays selected.
TEST(FilaEventos, ClearingRemovesEntriesOfNoLocationAndTheCards)
{
    QuadroDeTeste t;
    t.entrada(-1, 1001, QStringLiteral("1"));
    t.entrada(10, 1002, QStringLiteral("2"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    ASSERT_EQ(t.cartoes().size(), 1);
    f.LimpalistadoEvento1Click();
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where evento = -1")).rows[0][0].toInt(), 0);
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where evento = 10")).rows[0][0].toInt(), 1);
    EXPECT_TRUE(t.cartoes().isEmpty());
    EXPECT_EQ(f.evento_selecionado, 10);
    EXPECT_EQ(t.local(10)->Cor(), cores::clYellow);
    EXPECT_FALSE(f.sg1->isHidden());
}

TEST(FilaEventos, BottomBarButtonsAreOwnerDrawnAndFechaClosesTheBoard)
{
    // Built without the fixture and without FormCreate: the buttons' look and the closing need no
    // database.
    TFrmFilaEventos f({});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // 170 x 33 with the top-right corner cut at c = 11: the bar's colour shows through it,
    // and the closed-state triangle sits at the bottom right.
    for (TBitBtnPlus *b : {f.BitBtnPlus1, f.BitBtnPlus2}) {
        const QImage img = b->grab().toImage();
        // The three points follow from the width of 170. x = 169 on the top edge lies inside the
        // cut, and x = 159 is 170 - 11, where the cut begins and the light border is still drawn.
        EXPECT_EQ(img.pixelColor(169, 0), cores::clBtnFace) << b->objectName().toStdString();
        EXPECT_EQ(img.pixelColor(159, 0), cores::clBtnHighlight) << b->objectName().toStdString();
        EXPECT_EQ(img.pixelColor(161, 24), cores::clMaroon) << b->objectName().toStdString();
    }
    EXPECT_EQ(f.BitBtnPlus1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.BitBtnPlus2->text(), QStringLiteral("Fecha"));
    f.BitBtnPlus2->click();
    // The form lives on the stack, so closing may only hide it; a form that deleted itself on
    // closing would break this test.
    EXPECT_FALSE(f.isVisible());
}
