// The public display on real databases: what it draws for a location (courts with the names
// on them and their time, the next teams in queue order with the one going next marked),
// following other stations' changes, the court times moving on without a read, taking no
// input, opening and closing from the board, and waiting for a server that went away.

#include "display/ConteudoPainel.h"
#include "data/RecargaAoVivo.h"
#include "display/UPainelPublico.h"
#include "components/FotoCartao.h"
#include "support/DatabaseTest.h"
#include "support/EsperaEventos.h"
#include "support/QuadroDeTeste.h"
#include "support/RetransmissorTcp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using testing_support::deixaCorrer;
using testing_support::esperaAte;

namespace {

// The text of the display's label `nome`, or "<ausente>".
QString texto(const QWidget &painel, const QString &nome)
{
    const auto *l = painel.findChild<QLabel *>(nome);
    return l ? l->text() : QStringLiteral("<ausente>");
}

// The entry codes of the team cards shown, card by card.
QList<QList<int>> equipesMostradas(const QWidget &painel)
{
    QList<QList<int>> equipes;
    for (int i = 1;; ++i) {
        const QWidget *cartao = painel.findChild<QWidget *>(QStringLiteral("equipe_%1").arg(i));
        if (!cartao)
            return equipes;
        QList<QWidget *> fotos;
        for (QWidget *w : cartao->findChildren<QWidget *>())
            if (w->objectName().startsWith(QLatin1String("foto_")))
                fotos << w;
        std::sort(fotos.begin(), fotos.end(), [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
        QList<int> codigos;
        for (const QWidget *f : fotos)
            codigos << f->objectName().mid(QStringLiteral("foto_").size()).toInt();
        equipes << codigos;
    }
}

// A location ready for the display: location 10 ("Tênis") with courts 101, 102, 104 (103 holds
// nobody and is not shown), a 60-minute limit for "DUPLA", and waiting teams.
class PainelPublicoTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
        t->executaClube({"insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (104, 'Saibro', 4, 10, 4)",
                         "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'DUPLA', 60)"});
    }
    void TearDown() override
    {
        relogio::fixa(QDateTime());
        t.reset();
    }
    // A waiting entry with its history row, as the board writes them.
    int inscreve(int matricula, const QString &equipe, const QString &categoria, int sorteio, int evento = 10)
    {
        const int codigo = t->entrada(evento, matricula, equipe, categoria, QStringLiteral("F"), sorteio);
        t->executaClube({QStringLiteral("update or insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, "
                                        "ENTRADA_FILA) values (%1, %2, %3, 'SÓCIO %3', '%4', '%5', current_timestamp) matching (INSCRICAO)")
                             .arg(codigo)
                             .arg(evento)
                             .arg(matricula)
                             .arg(equipe, categoria)
                             .toUtf8()
                             .constData()});
        return codigo;
    }
    // Sends the head team of location 10 to `quadra` through the board.
    void entraNaQuadra(int quadra)
    {
        QuadroDeTeste::respondeQuadra(quadra, [] {});
        t->quadro->RealizaEntradaClick();
        dialogos::instalaExecutorModal({});
    }
    TFrmPainelPublico *abrePeloMenu()
    {
        t->quadro->PainelPublico1->trigger();
        return t->quadro->PainelPublicoAberto();
    }

    std::unique_ptr<QuadroDeTeste> t;
};

TEST_P(PainelPublicoTest, DrawsTheCourtsAndTheNextTeamsInQueueOrderWithTheNextOneMarked)
{
    inscreve(1006, QStringLiteral("5"), QStringLiteral("DUPLA"), 1);
    inscreve(1007, QStringLiteral("5"), QStringLiteral("DUPLA"), 1);
    inscreve(1008, QStringLiteral("6"), QStringLiteral("Individual"), 2);
    inscreve(1009, QStringLiteral("6"), QStringLiteral("Individual"), 2);
    const int a = inscreve(1001, QStringLiteral("7"), QStringLiteral("DUPLA"), 5);
    const int b = inscreve(1002, QStringLiteral("7"), QStringLiteral("DUPLA"), 5);
    const int c = inscreve(1003, QStringLiteral("3"), QStringLiteral("Sozinho"), 4);
    const int d = inscreve(1004, QStringLiteral("9"), QStringLiteral("Individual"), 6);
    const int e = inscreve(1005, QStringLiteral("9"), QStringLiteral("Individual"), 6);
    // A name long enough for three lines, with accents above and descenders below.
    const QString nomeLongo = QStringLiteral("MARIA APARECIDA JÚLIA PATRÍCIA GONÇALVES ARAÚJO");
    t->executaClube({QStringLiteral("update cadastrados set NOME = '%1' where codigo = %2").arg(nomeLongo).arg(c).toUtf8().constData()});
    inscreve(1010, QStringLiteral("1"), QStringLiteral("DUPLA"), 0, 20); // another location
    t->entrada(10, 1011, QStringLiteral("2"), QStringLiteral("DUPLA"), QStringLiteral("T")); // served long ago
    t->abre();
    t->seleciona(10);
    entraNaQuadra(101); // team 5, "DUPLA": limited to 60 minutes
    entraNaQuadra(102); // team 6, "Individual": no limit

    TFrmPainelPublico *painel = abrePeloMenu();
    ASSERT_NE(painel, nullptr);
    ASSERT_TRUE(esperaAte([&] { return !painel->UltimaLeitura().fila.quadras.isEmpty(); }));
    EXPECT_TRUE(painel->isFullScreen());
    EXPECT_EQ(painel->Evento(), 10);
    // The test platform's screen is square: drawn as on a TV's 1920x1080 from here on.
    painel->setWindowState(Qt::WindowNoState);
    painel->setGeometry(0, 0, 1920, 1080);
    EXPECT_EQ(texto(*painel, QStringLiteral("lblLocal")), QStringLiteral("Tênis"));

    // 70 minutes after the games started.
    QDateTime inicio;
    for (const SituacaoQuadra &q : painel->UltimaLeitura().fila.quadras)
        if (q.codigo == 101)
            inicio = q.ocupacao;
    ASSERT_TRUE(inicio.isValid());
    relogio::fixa(inicio.addSecs(70 * 60 + 20));
    painel->AtualizaTempos();

    struct Quadra {
        const char *nome;
        int codigo;
        QString descricao, situacao, nomes, jogando, restante;
        bool excedido;
    };
    const Quadra quadras[] = {
        {"over its kind's limit", 101, "Central", "<ausente>", "SÓCIO 1006\nSÓCIO 1007", "Jogando 1:10", "Excedido 0:10", true},
        {"a kind without a limit", 102, "Quadra: 2", "<ausente>", "SÓCIO 1008\nSÓCIO 1009", "Jogando 1:10", "", false},
        {"free", 104, "Saibro", "LIVRE", "<ausente>", "<ausente>", "<ausente>", false},
    };
    for (const Quadra &q : quadras) {
        SCOPED_TRACE(q.nome);
        const QString n = QString::number(q.codigo);
        const QWidget *quadro = painel->findChild<QWidget *>(QStringLiteral("quadra_") + n);
        ASSERT_NE(quadro, nullptr);
        EXPECT_EQ(texto(*painel, QStringLiteral("descricao_") + n), q.descricao);
        EXPECT_EQ(texto(*painel, QStringLiteral("situacao_") + n), q.situacao);
        EXPECT_EQ(texto(*painel, QStringLiteral("nomes_") + n), q.nomes);
        EXPECT_EQ(texto(*painel, QStringLiteral("jogando_") + n), q.jogando);
        EXPECT_EQ(texto(*painel, QStringLiteral("restante_") + n), q.restante);
        EXPECT_EQ(quadro->property("excedido").toBool(), q.excedido);
    }
    EXPECT_EQ(painel->findChild<QWidget *>(QStringLiteral("quadra_103")), nullptr) << "a court that holds nobody";

    // The queue's order (sorteio, then entry), cut into its teams; the head team marked.
    const QList<QList<int>> esperadas{{c}, {a, b}, {d, e}};
    EXPECT_EQ(equipesMostradas(*painel), esperadas);
    EXPECT_EQ(texto(*painel, QStringLiteral("posicao_1")), QStringLiteral("PRÓXIMO"));
    EXPECT_EQ(texto(*painel, QStringLiteral("posicao_2")), QStringLiteral("2º"));
    EXPECT_EQ(texto(*painel, QStringLiteral("posicao_3")), QStringLiteral("3º"));
    EXPECT_TRUE(painel->findChild<QWidget *>(QStringLiteral("equipe_1"))->property("proxima").toBool());
    EXPECT_FALSE(painel->findChild<QWidget *>(QStringLiteral("equipe_2"))->property("proxima").toBool());
    EXPECT_EQ(texto(*painel, QStringLiteral("categoria_1")), QStringLiteral("Sozinho"));
    EXPECT_EQ(texto(*painel, QStringLiteral("nome_%1").arg(a)), QStringLiteral("SÓCIO 1001"));
    // The long name is whole, on more than one line, and all of it within its label's height.
    const auto *longo = painel->findChild<QLabel *>(QStringLiteral("nome_%1").arg(c));
    ASSERT_NE(longo, nullptr);
    EXPECT_EQ(longo->text(), nomeLongo);
    const QRect ocupado = QFontMetrics(longo->font()).boundingRect(QRect(0, 0, longo->width(), 100000), Qt::TextWordWrap, nomeLongo);
    EXPECT_GT(ocupado.height(), 2 * QFontMetrics(longo->font()).lineSpacing() - 1) << "expected a wrapped name";
    EXPECT_LE(ocupado.height(), longo->height());

    // Photos: 1001's thumbnail (red), 1002's photo (green), none for 1003.
    auto cor = [&](int codigo) {
        const auto *caixa = static_cast<const FotoCartao *>(painel->findChild<QWidget *>(QStringLiteral("foto_%1").arg(codigo)));
        const QImage foto = caixa->Foto();
        return foto.isNull() ? QColor() : foto.pixelColor(foto.width() / 2, foto.height() / 2);
    };
    EXPECT_GT(cor(a).red(), 200);
    EXPECT_GT(cor(b).green(), 200);
    EXPECT_FALSE(cor(c).isValid());
    EXPECT_TRUE(t->m.dialogos.pedidos.isEmpty());
}

TEST_P(PainelPublicoTest, ADependantShowsHerOwnPhotoOrHerMembersWhenSheHasNone)
{
    t->fotoDeDependente(1001, 1, Qt::yellow);
    t->fotoDeDependente(1003, 1, Qt::blue); // not shown: 1003 waits herself, not her dependant
    struct Caso {
        const char *quem;
        int matricula;
        int dependente;
        const char *foto;
    } casos[] = {
        {"a dependant with a photo of her own", 1001, 1, "amarela"},
        {"her member, in the same read", 1001, 0, "vermelha"},
        {"a dependant without one: her member's", 1002, 3, "verde"},
        {"a member whose dependant has a photo", 1003, 0, "sem foto"},
    };
    QList<int> codigos;
    for (const Caso &c : casos) {
        codigos << inscreve(c.matricula, QStringLiteral("7"), QStringLiteral("DUPLA"), 1);
        if (c.dependente > 0)
            t->executaClube({QStringLiteral("update HISTORICO_FILA set DEPENDENTE = %1 where INSCRICAO = %2")
                                 .arg(c.dependente)
                                 .arg(codigos.last())
                                 .toUtf8()
                                 .constData()});
    }
    t->m.inicia();
    TFrmPainelPublico painel(*DM, 10);
    painel.setGeometry(0, 0, 1920, 1080);
    painel.show();
    ASSERT_TRUE(painel.Inicia());
    ASSERT_TRUE(esperaAte([&] { return painel.EquipesMostradas() > 0; }));
    for (int i = 0; i < codigos.size(); ++i) {
        const auto *foto = painel.findChild<FotoCartao *>(QStringLiteral("foto_%1").arg(codigos[i]));
        ASSERT_NE(foto, nullptr) << casos[i].quem;
        EXPECT_EQ(QuadroDeTeste::corDaFoto(foto->Foto()), QLatin1String(casos[i].foto)) << casos[i].quem;
    }
}

TEST_P(PainelPublicoTest, ShowsOnlyTheTeamsThatFitInTheirOrder)
{
    QList<int> cabecas;
    for (int i = 0; i < 12; ++i)
        cabecas << inscreve(1001 + i, QString::number(100 + i), QStringLiteral("Sozinho"), 12 - i);
    std::reverse(cabecas.begin(), cabecas.end());
    t->m.inicia();
    TFrmPainelPublico painel(*DM, 10);
    painel.setGeometry(0, 0, 1280, 720);
    painel.show();
    ASSERT_TRUE(painel.Inicia());
    ASSERT_TRUE(esperaAte([&] { return painel.EquipesMostradas() > 0; }));

    const QList<QList<int>> mostradas = equipesMostradas(painel);
    ASSERT_GT(mostradas.size(), 1);
    ASSERT_LT(mostradas.size(), 12) << "a 1280-pixel window holds fewer than 12 cards";
    for (int i = 0; i < mostradas.size(); ++i)
        EXPECT_EQ(mostradas[i], QList<int>{cabecas[i]}) << "card " << i + 1;
    // Every card lies inside the window.
    const QWidget *ultimo = painel.findChild<QWidget *>(QStringLiteral("equipe_%1").arg(mostradas.size()));
    EXPECT_LE(ultimo->mapTo(&painel, QPoint(ultimo->width(), ultimo->height())).x(), painel.width());
}

TEST_P(PainelPublicoTest, FollowsOtherStationsChangesAndMovesTheTimesOnWithoutReading)
{
    const int primeira = inscreve(1006, QStringLiteral("5"), QStringLiteral("DUPLA"), 1);
    t->abre();
    t->seleciona(10);
    TFrmPainelPublico *painel = abrePeloMenu();
    ASSERT_NE(painel, nullptr);
    ASSERT_TRUE(esperaAte([&] { return painel->Recarga()->Ouvindo() && painel->EquipesMostradas() == 1; }));
    deixaCorrer(); // the new request's first callback

    // Another station's entry.
    const int nova = inscreve(1001, QStringLiteral("8"), QStringLiteral("Sozinho"), 2);
    ASSERT_TRUE(esperaAte([&] { return equipesMostradas(*painel) == QList<QList<int>>{{primeira}, {nova}}; }));

    // The board sends the head team to a court: the court shows it, the next team moves up.
    entraNaQuadra(101);
    ASSERT_TRUE(esperaAte([&] { return texto(*painel, QStringLiteral("nomes_101")) == QStringLiteral("SÓCIO 1006"); }));
    ASSERT_TRUE(esperaAte([&] { return equipesMostradas(*painel) == QList<QList<int>>{{nova}}; }));
    EXPECT_EQ(texto(*painel, QStringLiteral("posicao_1")), QStringLiteral("PRÓXIMO"));

    // The clock moves the court's times on and turns it over its limit, with no read.
    QDateTime inicio;
    for (const SituacaoQuadra &q : painel->UltimaLeitura().fila.quadras)
        if (q.codigo == 101)
            inicio = q.ocupacao;
    relogio::fixa(inicio.addSecs(50 * 60 + 20));
    painel->AtualizaTempos();
    EXPECT_EQ(texto(*painel, QStringLiteral("restante_101")), QStringLiteral("Restam 0:10"));
    EXPECT_FALSE(painel->findChild<QWidget *>(QStringLiteral("quadra_101"))->property("excedido").toBool());
    const quint64 preparadas = DM->SQLConnection1.Conexao().preparedStatements();
    relogio::fixa(inicio.addSecs(61 * 60 + 20));
    painel->AtualizaTempos();
    EXPECT_EQ(texto(*painel, QStringLiteral("jogando_101")), QStringLiteral("Jogando 1:01"));
    EXPECT_EQ(texto(*painel, QStringLiteral("restante_101")), QStringLiteral("Excedido 0:01"));
    EXPECT_TRUE(painel->findChild<QWidget *>(QStringLiteral("quadra_101"))->property("excedido").toBool());
    EXPECT_EQ(texto(*painel, QStringLiteral("lblHora")), inicio.addSecs(61 * 60 + 20).toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(DM->SQLConnection1.Conexao().preparedStatements(), preparadas) << "the tick read the database";

    // Released elsewhere.
    t->executaClube({"update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 101"});
    ASSERT_TRUE(esperaAte([&] { return texto(*painel, QStringLiteral("situacao_101")) == QStringLiteral("LIVRE"); }));
    EXPECT_TRUE(t->m.dialogos.pedidos.isEmpty());
}

TEST_P(PainelPublicoTest, OpensFromTheBoardForItsLocationClosesFromItAndTakesNoInput)
{
    const int primeira = inscreve(1006, QStringLiteral("5"), QStringLiteral("DUPLA"), 1);
    t->abre();
    // No location chosen: nothing opens.
    EXPECT_EQ(abrePeloMenu(), nullptr);
    EXPECT_FALSE(t->quadro->PainelPublico1->isChecked());

    t->seleciona(10);
    TFrmPainelPublico *painel = abrePeloMenu();
    ASSERT_NE(painel, nullptr);
    EXPECT_TRUE(t->quadro->PainelPublico1->isChecked());
    ASSERT_TRUE(esperaAte([&] { return painel->EquipesMostradas() == 1; }));

    // Input: the window system's focus is kept away; clicks and keys reach the display, which
    // swallows them (never passed through to the board it may cover), change nothing and
    // close nothing.
    EXPECT_TRUE(painel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(painel->windowFlags().testFlag(Qt::WindowTransparentForInput));
    QWidget *cartao = painel->findChild<QWidget *>(QStringLiteral("equipe_1"));
    ASSERT_NE(cartao, nullptr);
    QTest::mouseClick(painel->windowHandle(), Qt::LeftButton, {}, cartao->mapTo(painel, QPoint(10, 10)));
    QTest::mouseDClick(painel->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(painel->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(painel->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    QCloseEvent fecha;
    QSpontaneKeyEvent::setSpontaneous(&fecha);
    QCoreApplication::sendEvent(painel->windowHandle(), &fecha); // the window system's close
    deixaCorrer(200);
    ASSERT_EQ(t->quadro->PainelPublicoAberto(), painel);
    EXPECT_TRUE(painel->isVisible());
    EXPECT_TRUE(painel->isFullScreen());
    EXPECT_EQ(equipesMostradas(*painel), QList<QList<int>>{{primeira}});
    const QWidget *foco = QApplication::focusWidget();
    EXPECT_FALSE(foco && (foco == painel || painel->isAncestorOf(foco)));

    // The menu closes it, and opens it again for the location chosen then.
    t->quadro->PainelPublico1->trigger();
    EXPECT_TRUE(esperaAte([&] { return t->quadro->PainelPublicoAberto() == nullptr; }));
    EXPECT_FALSE(t->quadro->PainelPublico1->isChecked());
    t->seleciona(20);
    painel = abrePeloMenu();
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->Evento(), 20);

    // The board closing closes it.
    t->quadro->close();
    EXPECT_TRUE(esperaAte([&] { return !t->quadro->PainelPublicoAberto() || !t->quadro->PainelPublicoAberto()->isVisible(); }));
    EXPECT_TRUE(t->m.dialogos.pedidos.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PainelPublicoTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         testing_support::backendParamName);

// The display alone (as the command line starts it) on a club reached through a relay, so the
// server can go away for it while other tests keep using the server.
TEST(PainelPublicoSemServidor, SaysItWaitsForTheDatabaseWhileTheServerIsAwayAndComesBackByItself)
{
    using testing_support::RetransmissorTcp;
    if (!testing_support::serverAvailable()) {
        if (testing_support::serverRequired())
            FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
        GTEST_SKIP() << "no Firebird server configured";
    }
    QuadroDeTeste t(Backend::Server);
    const QString clube = t.m.clube.database, imagens = t.m.imagens.database;
    RetransmissorTcp rele(RetransmissorTcp::portaDe(clube.left(clube.indexOf(QLatin1Char(':')))));
    const QString pelaRele = QStringLiteral("127.0.0.1/%1:").arg(rele.porta());
    t.m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO=") + pelaRele + clube.mid(clube.indexOf(QLatin1Char(':')) + 1) +
                  QStringLiteral("\r\nBase de dados IMG=") + pelaRele + imagens.mid(imagens.indexOf(QLatin1Char(':')) + 1) +
                  QStringLiteral("\r\n"));
    const int primeira = t.entrada(10, 1001, QStringLiteral("1"));
    t.m.inicia();
    ASSERT_TRUE(DM->Configuracoes_realizadas);
    DM->Tentativas_reconexao = 2;
    DM->SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(200));

    TFrmPainelPublico painel(*DM, 10);
    painel.setGeometry(0, 0, 1920, 1080);
    painel.show();
    ASSERT_TRUE(painel.Inicia());
    ASSERT_TRUE(esperaAte([&] { return painel.Recarga()->Ouvindo() && painel.EquipesMostradas() == 1; }));
    EXPECT_EQ(texto(painel, QStringLiteral("lblAguardando")), QStringLiteral("<ausente>"));

    // The server goes away: the display notices by itself and shows no stale queue.
    rele.corta();
    ASSERT_TRUE(esperaAte([&] { return painel.AguardandoBanco(); }, 20000)) << "the display did not notice";
    EXPECT_EQ(texto(painel, QStringLiteral("lblAguardando")), QStringLiteral("Aguardando o banco de dados..."));
    EXPECT_EQ(painel.findChild<QWidget *>(QStringLiteral("equipe_1")), nullptr);
    EXPECT_EQ(painel.findChild<QWidget *>(QStringLiteral("quadra_101")), nullptr);
    // It keeps trying, and stays waiting while the server is away.
    deixaCorrer(TFrmPainelPublico::kNovaTentativaMs * 2);
    EXPECT_TRUE(painel.AguardandoBanco());

    // Meanwhile another station, still reaching the server, adds a team.
    const int nova = t.entrada(10, 1002, QStringLiteral("2"));
    ASSERT_TRUE(rele.religa());
    ASSERT_TRUE(esperaAte([&] { return !painel.AguardandoBanco(); }, 20000)) << "the display did not come back";
    EXPECT_EQ(equipesMostradas(painel), (QList<QList<int>>{{primeira}, {nova}}));
    EXPECT_EQ(texto(painel, QStringLiteral("lblLocal")), QStringLiteral("Tênis"));
    // Following live again.
    ASSERT_TRUE(esperaAte([&] { return painel.Recarga()->Ouvindo(); }, 10000));
    deixaCorrer();
    const int outra = t.entrada(10, 1003, QStringLiteral("3"));
    EXPECT_TRUE(esperaAte([&] { return equipesMostradas(painel).size() == 3 && equipesMostradas(painel)[2] == QList<int>{outra}; }));
    EXPECT_TRUE(t.m.dialogos.pedidos.isEmpty()) << t.m.dialogos.textos().join('\n').toStdString();
}

// A team shows once, in the place of its first entry, with every entry of its team text.
TEST(PainelPublicoEquipes, EachTeamOnceInThePlaceOfItsFirstEntry)
{
    auto entrada = [](int codigo, const char *equipe) {
        EntradaDaFila e;
        e.codigo = codigo;
        e.equipe = QString::fromUtf8(equipe);
        return e;
    };
    // 1 and 4 are one team apart in the queue (4 entered after the draw); 3 and 6 have no team text.
    const QList<EntradaDaFila> fila{entrada(1, "7"), entrada(2, "8"), entrada(3, ""), entrada(4, "7"),
                                    entrada(5, "9"), entrada(6, ""), entrada(7, "8")};
    QList<QList<int>> grupos;
    QStringList equipes;
    for (const painelPublico::EquipeNaFila &equipe : painelPublico::EquipesDaFila(fila)) {
        equipes << equipe.equipe;
        QList<int> codigos;
        for (const EntradaDaFila &m : equipe.membros)
            codigos << m.codigo;
        grupos << codigos;
    }
    EXPECT_EQ(equipes, (QStringList{"7", "8", "", "9"}));
    EXPECT_EQ(grupos, (QList<QList<int>>{{1, 4}, {2, 7}, {3, 6}, {5}}));
    EXPECT_TRUE(painelPublico::EquipesDaFila({}).isEmpty());
}

// The texts of a court's time on court.
TEST(PainelPublicoTempos, CourtTimeTexts)
{
    const QDateTime inicio(QDate(2026, 3, 14), QTime(14, 5));
    struct Caso {
        const char *nome;
        bool ocupada;
        int limite;
        int segundos;
        QString jogando, restante;
        bool excedido;
    };
    const Caso casos[] = {
        {"free court", false, 60, 600, "", "", false},
        {"within the limit", true, 60, 35 * 60 + 10, "Jogando 0:35", "Restam 0:25", false},
        {"over the limit", true, 45, 52 * 60, "Jogando 0:52", "Excedido 0:07", true},
        {"no limit for the kind", true, 0, 125 * 60, "Jogando 2:05", "", false},
        {"a long game", true, 0, 10 * 3600 + 5 * 60, "Jogando 10:05", "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        SituacaoQuadra q;
        q.ocupada = c.ocupada;
        if (c.ocupada)
            q.ocupacao = inicio;
        q.limiteMinutos = c.limite;
        const painelPublico::TempoNaQuadra tempo = painelPublico::TempoDaQuadra(q, inicio.addSecs(c.segundos));
        EXPECT_EQ(tempo.jogando, c.jogando);
        EXPECT_EQ(tempo.restante, c.restante);
        EXPECT_EQ(tempo.excedido, c.excedido);
    }
}

} // namespace
