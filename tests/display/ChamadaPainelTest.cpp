// The public display's estimated waits and calls to court on real databases: the waits on each
// team moving with the clock, a court entry at another station called once within a second,
// calls in a row shown in turn, and the spoken call rendered and measured.

#include "display/ConteudoPainel.h"
#include "data/ConfiguracaoCPU.h"
#include "data/RecargaAoVivo.h"
#include "display/FalaChamada.h"
#include "display/MotorVoz.h"
#include "common/Programa.h"
#include "display/UPainelPublico.h"
#include "support/DatabaseTest.h"
#include "support/EsperaEventos.h"
#include "support/OutraEstacao.h"
#include "support/QuadroDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using testing_support::deixaCorrer;
using testing_support::esperaAte;

namespace {

// The voice's module as the build made it: the tests do not run beside the program.
void usaModuloDaConstrucao()
{
    motorVoz::UsaArquivo(QStringLiteral(FILAEVENTOS_MODULO_VOZ));
}

// The lookup goes by object name through the whole widget tree. A missing label gives "<ausente>"
// and an empty one gives an empty text, so a comparison can tell the two apart.
QString texto(const QWidget &painel, const QString &nome)
{
    const auto *l = painel.findChild<QLabel *>(nome);
    return l ? l->text() : QStringLiteral("<ausente>");
}

// Location 10 ("Tênis") with courts 101 "Central", 102 (no description) and 104 "Saibro", a
// 60-minute limit for "DUPLA"; the display opened on it.
class ChamadaPainelTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Without a server the server variant is skipped, unless the environment demands one, in
        // which case it fails. Both leave before `t` exists; TearDown still runs then, and its
        // resets on empty pointers do nothing.
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        usaModuloDaConstrucao();
        t = std::make_unique<QuadroDeTeste>(GetParam());
        // The 60-minute limit is for "DUPLA" at location 10. Teams entered as "Sozinho" have no
        // limit row from here.
        t->executaClube({"insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (104, 'Saibro', 4, 10, 4)",
                         "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'DUPLA', 60)"});
    }
    void TearDown() override
    {
        // The display goes first: it reads through the database that `t` provides, and its speech
        // callback writes to `falas`. The clock is handed back before the next test, which would
        // otherwise start at the time fixed here.
        painel.reset();
        relogio::fixa(QDateTime());
        t.reset();
    }
    // Puts one member in the queue and returns the entry code, which `entra` later needs to find
    // the same entry. Entries with the same `equipe` form one team, and `sorteio` sets their
    // order.
    int inscreve(int matricula, const QString &equipe, const QString &categoria, int sorteio)
    {
        const int codigo = t->entrada(10, matricula, equipe, categoria, QStringLiteral("F"), sorteio);
        // Both places of %2 take the member number, so member 1006 gets the name "SÓCIO 1006" that
        // the tests compare with. The bytes behind constData() live until the end of the whole
        // statement, which covers the call.
        t->executaClube({QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, "
                                        "ENTRADA_FILA) values (%1, 10, %2, 'SÓCIO %2', '%3', '%4', current_timestamp)")
                             .arg(codigo)
                             .arg(matricula)
                             .arg(equipe, categoria)
                             .toUtf8()
                             .constData()});
        return codigo;
    }
    // What a court entry writes, on `estacao`'s transaction: the members served, one occupation
    // each, their history.
    static void entra(testing_support::OutraEstacao &estacao, int quadra, const QList<int> &inscricoes, const QList<int> &matriculas)
    {
        // Nothing here commits: the caller does, through confirma(), so several courts can be
        // taken in one commit. `inscricoes` must not be empty, because the codes are joined into
        // an SQL "in (...)" list, as in "in (12,13)".
        QStringList codigos;
        for (int c : inscricoes)
            codigos << QString::number(c);
        estacao.executa(QStringLiteral("update cadastrados set PAGO = 'T' where codigo in (%1)").arg(codigos.join(',')));
        // One row for each member, so a court with two players has two occupations. A reader has
        // to treat them as one game.
        for (int m : matriculas)
            estacao.executa(QStringLiteral("insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                                           "values (%1, %2, '000', current_date, 1, 0)")
                                .arg(quadra)
                                .arg(m));
        // The history row ties the entry to its court. It is matched by entry code, so the entries
        // must come from `inscreve`, which writes that row.
        estacao.executa(QStringLiteral("update HISTORICO_FILA set QUADRA = %1, ENTRADA_QUADRA = current_timestamp where INSCRICAO in (%2)")
                            .arg(quadra)
                            .arg(codigos.join(',')));
    }
    TFrmPainelPublico &abre()
    {
        // This has to come first, since the next line dereferences DM.
        t->m.inicia();
        painel = std::make_unique<TFrmPainelPublico>(*DM, 10);
        painel->setGeometry(0, 0, 1920, 1080);
        painel->show();
        // The speech goes to a count instead of an audio output.
        painel->Fala().DesviaPara([this](const falaChamada::Audio &audio) { falas << audio.segundos(); });
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(painel->Inicia());
        // Turned on explicitly, since the default depends on whether the machine has an audio
        // output. At a fixed setting the spoken calls can be counted on any machine.
        painel->Fala().Configura(falaChamada::Ajuste{true, 80});
        // Waits until the display both listens for changes and has drawn a team. A test must
        // therefore enter at least one waiting team before calling this, or the wait runs out.
        EXPECT_TRUE(esperaAte([&] { return painel->Recarga()->Ouvindo() && painel->EquipesMostradas() > 0; }));
        deixaCorrer(); // the request's first callback
        return *painel;
    }

    std::unique_ptr<QuadroDeTeste> t;
    std::unique_ptr<TFrmPainelPublico> painel;
    // The length in seconds of each call spoken, in order; its size is the number of calls spoken.
    QList<double> falas;
};

TEST_P(ChamadaPainelTest, EachTeamShowsItsWaitAndTheTickMovesItOnWithoutARead)
{
    // Court 101 taken now by a game the history does not know (the default hour); 102 and 104
    // free. Four teams of DUPLA: two go now, the third when 101 frees, the fourth an hour on.
    t->executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                     "values (101, 1020, '000', current_date, 1, 0)"});
    // Each entry is a team of its own, numbered 1 to 4, with a draw number that keeps that order.
    for (int i = 0; i < 4; ++i)
        inscreve(1001 + i, QString::number(i + 1), QStringLiteral("DUPLA"), i + 1);
    TFrmPainelPublico &p = abre();
    ASSERT_EQ(p.EquipesMostradas(), 4);
    // The start comes from the display's own read of the occupation, so the minutes below are
    // counted from the stored time and not from the moment the test runs.
    QDateTime inicio;
    for (const SituacaoQuadra &q : p.UltimaLeitura().fila.quadras)
        if (q.codigo == 101)
            inicio = q.ocupacao;
    ASSERT_TRUE(inicio.isValid());

    // The count is taken before the ticks and compared after them. A tick that queried the
    // database would raise it.
    const quint64 preparadas = DM->SQLConnection1.Conexao().preparedStatements();
    // At 25 minutes, court 101 has 60 - 25 = 35 left, which is the third team's wait. The first
    // two teams take 102 and 104 now and hold them for 60 minutes, while 101, taken again at 35,
    // would be free at 95. The fourth team therefore waits 60.
    relogio::fixa(inicio.addSecs(25 * 60));
    p.AtualizaTempos();
    EXPECT_EQ(texto(p, QStringLiteral("espera_1")), QStringLiteral("agora"));
    EXPECT_EQ(texto(p, QStringLiteral("espera_2")), QStringLiteral("agora"));
    EXPECT_EQ(texto(p, QStringLiteral("espera_3")), QStringLiteral("≈ 35 min"));
    EXPECT_EQ(texto(p, QStringLiteral("espera_4")), QStringLiteral("≈ 1 h 00 min"));
    // At 50 minutes only 60 - 50 = 10 remain on court 101, and the third team's label follows
    // without a new read.
    relogio::fixa(inicio.addSecs(50 * 60));
    p.AtualizaTempos();
    EXPECT_EQ(texto(p, QStringLiteral("espera_3")), QStringLiteral("≈ 10 min"));
    EXPECT_EQ(DM->SQLConnection1.Conexao().preparedStatements(), preparadas) << "the tick read the database";
    // Court 101 was already taken when the display opened, so no banner may come up for it.
    EXPECT_TRUE(p.findChild<QWidget *>(QStringLiteral("faixaChamada")) == nullptr);
}

TEST_P(ChamadaPainelTest, ACourtEntryAtAnotherStationIsCalledOnceWithinASecond)
{
    const int a = inscreve(1006, QStringLiteral("5"), QStringLiteral("DUPLA"), 1);
    const int b = inscreve(1007, QStringLiteral("5"), QStringLiteral("DUPLA"), 2);
    // A second team stays in the queue after team 5 leaves. Its row is also the one changed later
    // to provoke a read that has nothing to do with the court.
    inscreve(1001, QStringLiteral("8"), QStringLiteral("Sozinho"), 3);
    TFrmPainelPublico &p = abre();
    ASSERT_EQ(p.ChamadasMostradas(), 0) << "courts taken before the display opened are not called";

    testing_support::OutraEstacao outra(t->m.clube);
    entra(outra, 102, {a, b}, {1006, 1007});
    QElapsedTimer relogioReal;
    // Started before the commit, because the other station's writes become visible to the display
    // only then. The second thus covers the commit, the notification, the read and the drawing.
    relogioReal.start();
    outra.confirma();
    ASSERT_TRUE(esperaAte([&] { return p.ChamadasMostradas() > 0; }, 1000)) << "no banner within a second";
    EXPECT_LE(relogioReal.elapsed(), 1000);
    ASSERT_NE(p.ChamadaNaTela(), nullptr);
    // Court 102 has no description, so the call names it by its number.
    EXPECT_EQ(p.ChamadaNaTela()->nomeQuadra, QStringLiteral("Quadra 2"));
    EXPECT_EQ(p.ChamadaNaTela()->nomes, QStringList({QStringLiteral("SÓCIO 1006"), QStringLiteral("SÓCIO 1007")}));
    const QWidget *faixa = p.findChild<QWidget *>(QStringLiteral("faixaChamada"));
    ASSERT_NE(faixa, nullptr);
    EXPECT_TRUE(faixa->isVisible());
    EXPECT_EQ(texto(p, QStringLiteral("lblChamadaQuadra")), QStringLiteral("Quadra 2"));
    EXPECT_TRUE(texto(p, QStringLiteral("lblChamadaNomes")).contains(QStringLiteral("SÓCIO 1006")));
    EXPECT_TRUE(texto(p, QStringLiteral("lblChamadaNomes")).contains(QStringLiteral("SÓCIO 1007")));

    // Later reads of the same game (a change elsewhere, the court released) call nobody again.
    t->executaClube({"update cadastrados set sorteio = 1 where Matricula = 1001"});
    // There is no visible sign to wait for when nothing should happen, so the display gets a fixed
    // time in which a wrong second call could show.
    deixaCorrer(800);
    t->executaClube({"update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 102"});
    // "LIVRE" on the court proves that the display has read the release. Only after that does the
    // count of calls say anything.
    ASSERT_TRUE(esperaAte([&] { return texto(p, QStringLiteral("situacao_102")) == QStringLiteral("LIVRE"); }));
    deixaCorrer(500);
    EXPECT_EQ(p.ChamadasMostradas(), 1);
    EXPECT_EQ(p.ChamadasPendentes(), 0);
    // The later reads must add neither a banner nor a spoken call, so both counts are checked.
    ASSERT_EQ(falas.size(), 1) << "the call is spoken once";
    EXPECT_GT(falas[0], 1.0);
    // Still on screen: a banner stays its 20 s.
    EXPECT_NE(p.ChamadaNaTela(), nullptr);
    EXPECT_TRUE(t->m.dialogos.pedidos.isEmpty());
}

TEST_P(ChamadaPainelTest, CallsInARowAreShownInTurnEachForItsTime)
{
    const int a = inscreve(1001, QStringLiteral("5"), QStringLiteral("Sozinho"), 1);
    const int b = inscreve(1002, QStringLiteral("6"), QStringLiteral("Sozinho"), 2);
    const int c = inscreve(1003, QStringLiteral("7"), QStringLiteral("Sozinho"), 3);
    TFrmPainelPublico &p = abre();
    // In milliseconds: each banner stays 1.5 s, so the test can watch three of them pass.
    p.DefineTempoChamada(1500);

    // Two courts taken in one commit, then a third while the first banner is up.
    testing_support::OutraEstacao outra(t->m.clube);
    // Court 104 is written before 101 on purpose. Both arrive in one read, and the calls of one
    // read go by court code, so 101 "Central" is shown first and 104 "Saibro" waits.
    entra(outra, 104, {b}, {1002});
    entra(outra, 101, {a}, {1001});
    outra.confirma();
    ASSERT_TRUE(esperaAte([&] { return p.ChamadasMostradas() == 1; }, 1000));
    EXPECT_EQ(p.ChamadaNaTela()->nomeQuadra, QStringLiteral("Central"));
    EXPECT_EQ(p.ChamadasPendentes(), 1);
    testing_support::OutraEstacao terceira(t->m.clube);
    entra(terceira, 102, {c}, {1003});
    terceira.confirma();
    // Two calls can be pending only while the first banner is still up. The third game has to be
    // noticed before those 1.5 s end.
    ASSERT_TRUE(esperaAte([&] { return p.ChamadasPendentes() == 2; }, 1000));
    EXPECT_EQ(p.ChamadaNaTela()->nomeQuadra, QStringLiteral("Central")) << "a new call waits for the one on screen";

    QStringList vistas{p.ChamadaNaTela()->nomeQuadra};
    // The count goes to 2 and then 3, one step for each banner. Court 102 comes last despite its
    // lower code: calls from a later read join the end of the line.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(esperaAte([&] { return p.ChamadasMostradas() == i + 2; }, 4000));
        vistas << p.ChamadaNaTela()->nomeQuadra;
        EXPECT_EQ(p.ChamadaNaTela()->nomes.size(), 1);
    }
    EXPECT_EQ(vistas, QStringList({QStringLiteral("Central"), QStringLiteral("Saibro"), QStringLiteral("Quadra 2")}));
    // The last one's time over: the normal view again.
    ASSERT_TRUE(esperaAte([&] { return p.ChamadaNaTela() == nullptr; }, 4000));
    // The banner widget itself must be gone, not merely the call behind it.
    EXPECT_EQ(p.findChild<QWidget *>(QStringLiteral("faixaChamada")), nullptr);
    EXPECT_EQ(p.ChamadasMostradas(), 3);
    EXPECT_EQ(falas.size(), 3);
}

TEST_P(ChamadaPainelTest, TheVoiceIsAPerComputerSettingAt80OnlyOnWhereThereIsSoundByDefault)
{
    t->m.inicia();
    const falaChamada::Ajuste padrao = falaChamada::LeAjuste();
    // Off on a computer without an audio output (the test machines have none).
    EXPECT_EQ(padrao.ligada, falaChamada::TemSaidaDeAudio());
    EXPECT_EQ(padrao.volume, 80);
    // The rows fix how stored text is read: "n", "N" and "0" mean off and either case of "s" means
    // on. Volumes are held to 0..100, so 150 gives 100 and -5 gives 0, and text that is no number,
    // such as "alto", falls back to 80.
    const struct {
        const char *ligada;
        const char *volume;
        bool esperadaLigada;
        int esperadoVolume;
    } casos[] = {
        {"N", "35", false, 35}, {"n", "0", false, 0}, {"S", "150", true, 100}, {"s", "alto", true, 80}, {"0", "-5", false, 0},
    };
    for (const auto &c : casos) {
        // Both settings are written for each row, so no row depends on what the one before it
        // left.
        GravaConfCPU(QStringLiteral("Fala na chamada"), QString::fromLatin1(c.ligada), QString(), true);
        GravaConfCPU(QStringLiteral("Volume da fala"), QString::fromLatin1(c.volume), QString(), true);
        const falaChamada::Ajuste a = falaChamada::LeAjuste();
        EXPECT_EQ(a.ligada, c.esperadaLigada) << c.ligada;
        EXPECT_EQ(a.volume, c.esperadoVolume) << c.volume;
    }
}

// Each TEST_P above runs once on the embedded engine and once on the server.
INSTANTIATE_TEST_SUITE_P(Backends, ChamadaPainelTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         testing_support::backendParamName);

SituacaoQuadra quadra(int codigo, const char *descricao, const char *ocupacao, QStringList nomes = {})
{
    SituacaoQuadra q;
    q.codigo = codigo;
    q.descricao = QString::fromUtf8(descricao);
    // A null `ocupacao` makes a free court, whose start stays invalid. The format takes times with
    // or without milliseconds, and the cases use both.
    if (ocupacao) {
        q.ocupada = true;
        q.ocupacao = QDateTime::fromString(QString::fromLatin1(ocupacao), Qt::ISODateWithMs);
    }
    q.nomes = std::move(nomes);
    return q;
}

TEST(ChamadasNovas, OnlyCourtsTakenSinceTheLastReadAreCalled)
{
    const QStringList ana{QStringLiteral("ANA")}, bia{QStringLiteral("BIA")};
    // A call is due when a free court becomes taken, or when a taken one has a clearly later
    // start: 40 ms later is the same game, 62 minutes later a new one. In "SeveralInCodeOrder" the
    // courts come as 3, 1, 2 and court 1 was taken last, yet "A" precedes "C". A game without
    // names is still called.
    const struct {
        const char *nome;
        QList<SituacaoQuadra> antes, depois;
        QStringList chamadas; // court names, in order
    } casos[] = {
        {"TakenNow", {quadra(1, "Central", nullptr)}, {quadra(1, "Central", "2026-03-04T10:00:00", ana)}, {"Central"}},
        {"SameGame", {quadra(1, "Central", "2026-03-04T10:00:00", ana)}, {quadra(1, "Central", "2026-03-04T10:00:00", ana)}, {}},
        // Another member's occupation row, written a moment later in the same commit.
        {"SameGameOtherRow", {quadra(1, "Central", "2026-03-04T10:00:00.000", ana)},
         {quadra(1, "Central", "2026-03-04T10:00:00.040", ana)}, {}},
        // Released and taken again between two reads.
        {"NewGameOnABusyCourt", {quadra(1, "Central", "2026-03-04T10:00:00", ana)},
         {quadra(1, "Central", "2026-03-04T11:02:00", bia)}, {"Central"}},
        {"Released", {quadra(1, "Central", "2026-03-04T10:00:00", ana)}, {quadra(1, "Central", nullptr)}, {}},
        {"SeveralInCodeOrder", {quadra(3, "C", nullptr), quadra(1, "A", nullptr), quadra(2, "B", nullptr)},
         {quadra(3, "C", "2026-03-04T10:00:00", ana), quadra(1, "A", "2026-03-04T10:00:01", bia), quadra(2, "B", nullptr)},
         {"A", "C"}},
        {"WithoutDescription", {quadra(7, "Quadra: 3", nullptr)}, {quadra(7, "Quadra: 3", "2026-03-04T10:00:00")}, {"Quadra 3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList vistas;
        for (const painelPublico::Chamada &chamada : painelPublico::ChamadasNovas(c.antes, c.depois))
            vistas << chamada.nomeQuadra;
        EXPECT_EQ(vistas, c.chamadas);
    }
}

TEST(ChamadasNovas, SpokenText)
{
    using painelPublico::Chamada;
    // Commas separate the names and " e " stands before the last. With no names the colon goes
    // too, leaving the court and the full stop.
    EXPECT_EQ(painelPublico::TextoFalado(Chamada{1, QStringLiteral("Quadra 2"), {QStringLiteral("ANA")}}),
              QStringLiteral("Chamada para a Quadra 2: ANA."));
    EXPECT_EQ(painelPublico::TextoFalado(
                  Chamada{1, QStringLiteral("Quadra 2"), {QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAIO")}}),
              QStringLiteral("Chamada para a Quadra 2: ANA, BIA e CAIO."));
    EXPECT_EQ(painelPublico::TextoFalado(Chamada{1, QStringLiteral("Central"), {}}), QStringLiteral("Chamada para a Central."));
}

// sox's "stat" of a WAV: its lines "Name: value" by name.
QMap<QString, double> estatisticaSox(const QString &arquivo)
{
    QProcess sox;
    // "-n" means no output file. sox writes these figures to standard error, which is why that
    // stream is read below. If sox is absent or too slow the map lacks the figures, and the
    // caller's check for the length fails.
    sox.start(QStringLiteral("sox"), {arquivo, QStringLiteral("-n"), QStringLiteral("stat")});
    sox.waitForFinished(20000);
    QMap<QString, double> valores;
    for (const QString &linha : QString::fromUtf8(sox.readAllStandardError()).split(QLatin1Char('\n'))) {
        // The line is cut at its first colon, and simplified() reduces runs of spaces inside the
        // name, so padded names can be looked up as "RMS amplitude". Lines without a colon are
        // dropped.
        const qsizetype doisPontos = linha.indexOf(QLatin1Char(':'));
        if (doisPontos > 0)
            valores.insert(linha.left(doisPontos).simplified(), linha.mid(doisPontos + 1).trimmed().toDouble());
    }
    return valores;
}

TEST(FalaChamada, RendersTheCallAudiblyForALengthThatFitsTheTextAndKeepsSilentWhenOff)
{
    usaModuloDaConstrucao();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    FalaChamada fala;
    QList<falaChamada::Audio> saidas;
    fala.DesviaPara([&](const falaChamada::Audio &audio) { saidas << audio; });

    const painelPublico::Chamada curta{1, QStringLiteral("Quadra 2"), {QStringLiteral("ANA")}};
    const painelPublico::Chamada longa{1, QStringLiteral("Quadra 2"),
                                       {QStringLiteral("ANA CAROLINA DE SOUZA"), QStringLiteral("BEATRIZ MONTEIRO LOPES"),
                                        QStringLiteral("CAIO HENRIQUE BARBOSA"), QStringLiteral("DANIEL FERREIRA NUNES")}};
    // The order of these calls fixes the indexes used below: 0 is the short text at full volume, 1
    // the long one, 2 the short one again at 25.
    fala.Configura(falaChamada::Ajuste{true, 100});
    ASSERT_TRUE(fala.Fala(painelPublico::TextoFalado(curta)));
    ASSERT_TRUE(fala.Fala(painelPublico::TextoFalado(longa)));
    // The same text is repeated so that only the volume differs. The ratio of the two RMS values
    // should be 25 / 100 = 0.25, within 0.02.
    fala.Configura(falaChamada::Ajuste{true, 25});
    ASSERT_TRUE(fala.Fala(painelPublico::TextoFalado(curta)));
    // Checked without waiting: the audio is handed over before Fala returns.
    ASSERT_EQ(saidas.size(), 3);

    QList<QMap<QString, double>> medidas;
    for (int i = 0; i < saidas.size(); ++i) {
        const QString arquivo = pasta.filePath(QStringLiteral("chamada%1.wav").arg(i));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(falaChamada::Wav(saidas[i]));
        // Closed before sox opens the file, so that buffered samples are on disk.
        f.close();
        medidas << estatisticaSox(arquivo);
        ASSERT_TRUE(medidas.last().contains(QStringLiteral("Length (seconds)"))) << "sox could not read the WAV";
    }
    // A few words at a speaking pace: seconds, not milliseconds nor minutes; the longer text
    // takes longer.
    const double curtaS = medidas[0].value(QStringLiteral("Length (seconds)"));
    const double longaS = medidas[1].value(QStringLiteral("Length (seconds)"));
    EXPECT_GT(curtaS, 1.0);
    EXPECT_LT(curtaS, 6.0);
    EXPECT_GT(longaS, curtaS + 2.0);
    EXPECT_LT(longaS, 20.0);
    // Audible: loud enough and not a constant.
    EXPECT_GT(medidas[0].value(QStringLiteral("RMS amplitude")), 0.02);
    EXPECT_GT(medidas[0].value(QStringLiteral("Maximum amplitude")), 0.2);
    // The volume scales what is rendered.
    EXPECT_NEAR(medidas[2].value(QStringLiteral("RMS amplitude")) / medidas[0].value(QStringLiteral("RMS amplitude")), 0.25, 0.02);

    // Off, or at volume 0: nothing rendered, no error.
    fala.Configura(falaChamada::Ajuste{false, 80});
    EXPECT_FALSE(fala.Fala(painelPublico::TextoFalado(curta)));
    fala.Configura(falaChamada::Ajuste{true, 0});
    EXPECT_FALSE(fala.Fala(painelPublico::TextoFalado(curta)));
    // Still the three from before: the two refused calls passed nothing on.
    EXPECT_EQ(saidas.size(), 3);
}

TEST(FalaChamada, WithoutAnAudioOutputItStaysSilentWithoutError)
{
    usaModuloDaConstrucao();
    // The module must load here, so that the silence below comes from the missing audio output and
    // not from a missing synthesiser.
    ASSERT_NE(motorVoz::Carregado(), nullptr) << motorVoz::ErroCarga().toStdString();
    if (falaChamada::TemSaidaDeAudio())
        GTEST_SKIP() << "this machine has an audio output";
    // This voice is not diverted, unlike the others, so it depends on the real audio output. That
    // is why a machine with one is skipped.
    FalaChamada fala;
    fala.Configura(falaChamada::Ajuste{true, 80});
    EXPECT_FALSE(fala.Fala(QStringLiteral("Chamada para a Quadra 2.")));
}

// The synthesiser and the audio output are a module the program loads when the voice is first
// used: beside the program (a portable copy), else in the package's folder. Without it, or
// with a file that is no such module, the voice is silent and the rest goes on.
TEST(MotorVoz, IsFoundBesideTheProgramOrInThePackagesFolderAndWithoutItTheVoiceIsSilent)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString bin = raiz.filePath(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Makes the program appear to be in the temporary "usr/bin", so the search looks inside this
    // tree and not at what is installed on the machine.
    programa::simula(bin, QStringLiteral("FilaEventos"));
    // The order matters: the copy beside the program comes before the one in the package's folder,
    // which is reached from "usr/bin" through "usr/lib".
    EXPECT_EQ(motorVoz::Candidatos(), (QStringList{bin + QStringLiteral("/filaeventos-voz.so"),
                                                   raiz.filePath(QStringLiteral("usr/lib/filaeventos/modulos/filaeventos-voz.so"))}));

    FalaChamada fala;
    int desviadas = 0;
    // Diverted so that the last step can succeed without an audio output, and so that any sound
    // from the silent cases would be counted.
    fala.DesviaPara([&](const falaChamada::Audio &) { ++desviadas; });
    fala.Configura(falaChamada::Ajuste{true, 80});
    // Checks each layer for one case: the module is absent with a reason given, synthesis returns
    // no samples, no output is reported, and Fala refuses.
    auto silenciosa = [&](const char *caso) {
        EXPECT_EQ(motorVoz::Carregado(), nullptr) << caso;
        EXPECT_FALSE(motorVoz::ErroCarga().isEmpty()) << caso;
        EXPECT_TRUE(falaChamada::Sintetiza(QStringLiteral("Quadra 2"), 80).amostras.isEmpty()) << caso;
        EXPECT_FALSE(falaChamada::TemSaidaDeAudio()) << caso;
        EXPECT_FALSE(fala.Fala(QStringLiteral("Chamada para a Quadra 2."))) << caso;
    };
    // Neither place has it.
    motorVoz::UsaArquivo(QString());
    silenciosa("no module");
    // A file of that name that is no module.
    QFile falso(bin + QStringLiteral("/filaeventos-voz.so"));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.write("não é uma biblioteca");
    falso.close();
    // Called again after each change on disk, so that the next use looks for the module afresh.
    motorVoz::UsaArquivo(QString());
    silenciosa("not a module");
    EXPECT_EQ(desviadas, 0);
    // Removed so that the copy in the package's folder is the only one of the two places that
    // holds a file.
    ASSERT_TRUE(falso.remove());

    // The package's folder.
    ASSERT_TRUE(QDir().mkpath(raiz.filePath(QStringLiteral("usr/lib/filaeventos/modulos"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FILAEVENTOS_MODULO_VOZ), motorVoz::Candidatos().at(1)));
    motorVoz::UsaArquivo(QString());
    ASSERT_NE(motorVoz::Carregado(), nullptr) << motorVoz::ErroCarga().toStdString();
    EXPECT_TRUE(fala.Fala(QStringLiteral("Chamada para a Quadra 2.")));
    EXPECT_EQ(desviadas, 1);
    // The simulated place and the chosen module outlast this test within the process. Both are put
    // back before the temporary tree is deleted, so later tests do not look for the module there.
    programa::simula(QString(), QString());
    usaModuloDaConstrucao();
}

} // namespace
