// The web view's service on real databases: the location list and a location's courts and
// teams as the pages read them, privacy of names and photos, the live channel following
// other stations' changes and its bound, refusals of anything but a read, and waiting for a
// server that went away.

#include "web/ConteudoWeb.h"
#include "web/ServicoWeb.h"
#include "support/ClienteHttpWeb.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"
#include "support/RetransmissorTcp.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::CanalAoVivo;
using testing_support::QuadroDeTeste;
using testing_support::RespostaHttp;
using testing_support::deixaCorrer;
using testing_support::esperaAte;
using testing_support::pedeHttp;

namespace {

bool semServidor(Backend b)
{
    return b == Backend::Server && !testing_support::serverAvailable();
}

// The names of a location's teams as the page gets them: one list per team, in queue order.
QList<QStringList> equipes(const QJsonObject &local)
{
    QList<QStringList> lista;
    for (const QJsonValue &e : local.value(QStringLiteral("equipes")).toArray()) {
        QStringList nomes;
        for (const QJsonValue &m : e.toObject().value(QStringLiteral("membros")).toArray())
            nomes << m.toObject().value(QStringLiteral("nome")).toString();
        lista << nomes;
    }
    return lista;
}

QJsonObject quadra(const QJsonObject &local, int codigo)
{
    for (const QJsonValue &q : local.value(QStringLiteral("quadras")).toArray())
        if (q.toObject().value(QStringLiteral("codigo")).toInt() == codigo)
            return q.toObject();
    return {};
}

// Location 10 ("Tênis", courts 101, 102 and 104, 60 minutes for "DUPLA") with waiting teams,
// and the service on a port of its own.
class ServicoWebTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (semServidor(GetParam())) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
        t->executaClube({"insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (104, 'Saibro', 4, 10, 4)",
                         "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'DUPLA', 60)",
                         "update ass001 set nomedotitular = 'MARIA APARECIDA DA SILVA' where numerodacota = 1003"});
    }
    void TearDown() override
    {
        servico.reset();
        t.reset();
    }
    void inicia(ConfiguracaoWeb configuracao = {})
    {
        t->m.inicia();
        ASSERT_TRUE(DM && DM->Configuracoes_realizadas);
        configuracao.porta = 0;
        servico = std::make_unique<ServicoWeb>(*DM, configuracao);
        porta = servico->Escuta();
        ASSERT_NE(porta, 0);
    }
    // An entry written by another station, named as the member register names her.
    int entrada(int matricula, const char *equipe, const char *categoria = "DUPLA")
    {
        const int codigo = t->entrada(10, matricula, QString::fromLatin1(equipe), QString::fromLatin1(categoria));
        t->executaClube({QStringLiteral("update cadastrados set NOME = (select nomedotitular from ass001 where numerodacota = %1) "
                                        "where codigo = %2").arg(matricula).arg(codigo).toUtf8().constData()});
        return codigo;
    }
    // Another station sends a team to a court: its entries leave the queue, the court is taken.
    void entraNaQuadra(const char *equipe, int quadraCodigo, int matricula)
    {
        t->executaClube({QStringLiteral("update cadastrados set PAGO = 'T' where evento = 10 and equipe = '%1'").arg(equipe).toUtf8().constData(),
                         QStringLiteral("insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                                        "values (%1, %2, '001', current_date, 1, 0)").arg(quadraCodigo).arg(matricula).toUtf8().constData()});
    }
    RespostaHttp get(const QByteArray &caminho) { return pedeHttp(porta, "GET", caminho); }

    std::unique_ptr<QuadroDeTeste> t;
    std::unique_ptr<ServicoWeb> servico;
    quint16 porta = 0;
};

TEST_P(ServicoWebTest, ListsTheActiveLocationsAndShowsALocationsCourtsAndTeamsInQueueOrderWithShortNames)
{
    entrada(1003, "7");
    entrada(1004, "7");
    entrada(1005, "3", "Individual");
    entrada(1006, "7"); // a late member of team 7: shown with her team
    t->entrada(20, 1007, QStringLiteral("1")); // another location
    inicia();

    const RespostaHttp locais = get("/api/locais");
    ASSERT_EQ(locais.status, 200);
    QStringList nomes;
    for (const QJsonValue &l : locais.json().value(QStringLiteral("locais")).toArray())
        nomes << QString::number(l.toObject().value(QStringLiteral("codigo")).toInt()) + QLatin1Char(' ') +
                     l.toObject().value(QStringLiteral("descricao")).toString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("10 Tênis"), QStringLiteral("20 Areia"), QStringLiteral("30 Sem quadras")}))
        << "the board's locations: inactive ones and those that end after today are not listed";

    const RespostaHttp r = get("/api/local/10");
    ASSERT_EQ(r.status, 200) << r.corpo.constData();
    EXPECT_EQ(r.cabecalhos.value("content-type"), "application/json; charset=utf-8");
    const QJsonObject local = r.json().value(QStringLiteral("local")).toObject();
    EXPECT_FALSE(r.json().value(QStringLiteral("aguardando")).toBool());
    EXPECT_EQ(local.value(QStringLiteral("descricao")).toString(), QStringLiteral("Tênis"));
    EXPECT_EQ(equipes(local), (QList<QStringList>{{QStringLiteral("MARIA S."), QStringLiteral("SÓCIO 1."), QStringLiteral("SÓCIO 1.")},
                                                  {QStringLiteral("SÓCIO 1.")}}));
    const QJsonArray times = local.value(QStringLiteral("equipes")).toArray();
    ASSERT_EQ(times.size(), 2);
    EXPECT_EQ(times[0].toObject().value(QStringLiteral("equipe")).toString(), QStringLiteral("7"));
    EXPECT_EQ(times[0].toObject().value(QStringLiteral("posicao")).toInt(), 1);
    EXPECT_EQ(times[1].toObject().value(QStringLiteral("posicao")).toInt(), 2);
    // Courts free: both teams can go now.
    EXPECT_EQ(times[0].toObject().value(QStringLiteral("espera")).toString(), QStringLiteral("agora"));
    EXPECT_FALSE(r.corpo.contains("foto")) << "no photos by default";
    EXPECT_FALSE(r.corpo.contains("APARECIDA")) << "no full names by default";
    QStringList quadras;
    for (const QJsonValue &q : local.value(QStringLiteral("quadras")).toArray())
        quadras << q.toObject().value(QStringLiteral("descricao")).toString();
    EXPECT_EQ(quadras, (QStringList{QStringLiteral("Central"), QStringLiteral("Quadra: 2"), QStringLiteral("Saibro")}));

    // The pages: the location's and a team's, the list; their script and style.
    struct Pagina {
        const char *caminho;
        const char *tipo;
        const char *contem;
    };
    const Pagina paginas[] = {
        {"/", "text/html; charset=utf-8", "data-pagina=\"locais\""},
        {"/local/10", "text/html; charset=utf-8", "data-pagina=\"local\""},
        {"/local/10/equipe/7", "text/html; charset=utf-8", "data-pagina=\"equipe\""},
        {"/local/10/equipe/99", "text/html; charset=utf-8", "data-pagina=\"equipe\""}, // the page says it is not in the queue
        {"/estatico/fila.js", "text/javascript; charset=utf-8", "new WebSocket("},
        {"/estatico/estilo.css", "text/css; charset=utf-8", "@media"},
    };
    static const QRegularExpression scriptEmbutido(QStringLiteral("<script(?![^>]*\\bsrc=)"));
    for (const Pagina &p : paginas) {
        SCOPED_TRACE(p.caminho);
        const RespostaHttp pagina = get(p.caminho);
        EXPECT_EQ(pagina.status, 200);
        EXPECT_EQ(pagina.cabecalhos.value("content-type"), p.tipo);
        EXPECT_TRUE(pagina.corpo.contains(p.contem));
        EXPECT_FALSE(scriptEmbutido.match(QString::fromUtf8(pagina.corpo)).hasMatch()) << "inline script";
        EXPECT_FALSE(pagina.corpo.contains(" style=")) << "inline style";
    }
}

// Every answer, good or refused, carries the safety headers and no database or program text.
TEST_P(ServicoWebTest, RefusesAnythingButAReadOfAKnownPathWithTheSafetyHeadersAndNoInternalText)
{
    entrada(1003, "7");
    inicia();
    struct Caso {
        const char *nome;
        QByteArray metodo, caminho;
        int status;
    };
    const Caso casos[] = {
        {"a read", "GET", "/api/local/10", 200},
        {"a POST", "POST", "/api/local/10", 405},
        {"a POST to the live channel's address", "POST", "/ao-vivo/10", 405},
        {"a DELETE", "DELETE", "/local/10", 405},
        {"a PUT", "PUT", "/estatico/fila.js", 405},
        {"a code that is not a number", "GET", "/local/abc", 404},
        {"a code with a statement after it", "GET", "/api/local/10%20or%201=1", 404},
        {"a code with a quote", "GET", "/api/local/10'", 404},
        {"a negative code", "GET", "/api/local/-1", 404},
        {"a code too long for a number", "GET", "/api/local/99999999999999999999", 404},
        {"a team that is not a number", "GET", "/local/10/equipe/abc", 404},
        {"a location that does not exist", "GET", "/api/local/999", 404},
        {"its page", "GET", "/local/999", 404},
        {"a path outside the site", "GET", "/estatico/../../../etc/passwd", 404},
        {"the same, encoded", "GET", "/estatico/%2e%2e/%2e%2e/etc/passwd", 404},
        {"a resource by its own name", "GET", "/site/fila.js", 404},
        {"an unknown asset", "GET", "/estatico/tembro.ini", 404},
        {"an unknown path", "GET", "/admin", 404},
        {"a photo while photos are off", "GET", "/local/10/foto/1", 404},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const RespostaHttp r = pedeHttp(porta, c.metodo, c.caminho);
        EXPECT_EQ(r.status, c.status) << r.corpo.constData();
        const QByteArray politica = r.cabecalhos.value("content-security-policy");
        EXPECT_TRUE(politica.contains("script-src 'self'")) << politica.constData();
        EXPECT_FALSE(politica.contains("unsafe-inline"));
        EXPECT_EQ(r.cabecalhos.value("x-content-type-options"), "nosniff");
        if (c.status == 405)
            EXPECT_EQ(r.cabecalhos.value("allow"), "GET");
        for (const char *interno : {"select", "SQL", "Firebird", "isc_", "exception", "std::", "/etc/passwd", "root:"})
            EXPECT_FALSE(r.corpo.contains(interno)) << interno;
    }
    // Nothing was written: the queue is as it was.
    EXPECT_EQ(t->m.consultaClube(QStringLiteral("select count(*) from cadastrados where PAGO = 'F'")).rows[0][0].toInt(), 1);
}

TEST_P(ServicoWebTest, PhotosAndFullNamesOnlyWhenTheSettingShowsThem)
{
    const int comFoto = entrada(1001, "7");
    entrada(1003, "7");
    const int semFoto = entrada(1004, "8");
    ConfiguracaoWeb lan;
    lan.nomesCompletos = true;
    lan.fotos = true;
    inicia(lan);

    const QJsonObject local = get("/api/local/10").json().value(QStringLiteral("local")).toObject();
    EXPECT_EQ(equipes(local).value(0), (QStringList{QStringLiteral("SÓCIO 1001"), QStringLiteral("MARIA APARECIDA DA SILVA")}));
    const QString endereco = local.value(QStringLiteral("equipes")).toArray()[0].toObject().value(QStringLiteral("membros"))
                                 .toArray()[0].toObject().value(QStringLiteral("foto")).toString();
    EXPECT_EQ(endereco, QStringLiteral("/local/10/foto/%1").arg(comFoto));

    const RespostaHttp foto = get(endereco.toUtf8());
    ASSERT_EQ(foto.status, 200);
    EXPECT_EQ(foto.cabecalhos.value("content-type"), "image/jpeg");
    EXPECT_EQ(QuadroDeTeste::corDaFoto(QImage::fromData(foto.corpo)), QStringLiteral("vermelha")) << "the thumbnail";
    // Only people in the queue: a member without a photo, and an entry of nobody waiting here.
    EXPECT_EQ(get(QStringLiteral("/local/10/foto/%1").arg(semFoto).toUtf8()).status, 404);
    EXPECT_EQ(get("/local/10/foto/999999").status, 404);
}

TEST_P(ServicoWebTest, LivePagesGetAnotherStationsChangesAndCourtEntriesWithoutAsking)
{
    entrada(1003, "7");
    entrada(1004, "7");
    inicia();
    CanalAoVivo a(porta, QStringLiteral("/ao-vivo/10")), b(porta, QStringLiteral("/ao-vivo/10"));
    ASSERT_TRUE(esperaAte([&] { return !a.ultimoLocal().isEmpty() && !b.ultimoLocal().isEmpty(); })) << "the state on connecting";
    EXPECT_EQ(servico->ClientesAoVivo(), 2);
    ASSERT_TRUE(esperaAte([&] { return servico->Ouvindo(10); }));
    EXPECT_EQ(equipes(a.ultimoLocal()).size(), 1);

    // Another station adds a team.
    entrada(1005, "8", "Individual");
    ASSERT_TRUE(esperaAte([&] { return equipes(a.ultimoLocal()).size() == 2 && equipes(b.ultimoLocal()).size() == 2; }));

    // And sends team 7 to court 101.
    entraNaQuadra("7", 101, 1003);
    ASSERT_TRUE(esperaAte([&] { return quadra(b.ultimoLocal(), 101).value(QStringLiteral("ocupada")).toBool(); }));
    const QJsonObject local = b.ultimoLocal();
    EXPECT_EQ(equipes(local), (QList<QStringList>{{QStringLiteral("SÓCIO 1.")}}));
    EXPECT_EQ(local.value(QStringLiteral("equipes")).toArray()[0].toObject().value(QStringLiteral("posicao")).toInt(), 1);
    EXPECT_TRUE(quadra(local, 101).contains(QStringLiteral("inicio")));
    EXPECT_FALSE(quadra(local, 102).value(QStringLiteral("ocupada")).toBool());

    // A page that leaves frees its place; a change that concerns another location sends nothing.
    b.ws.close();
    ASSERT_TRUE(esperaAte([&] { return servico->ClientesAoVivo() == 1; }));
    const qsizetype antes = a.mensagens.size();
    t->entrada(20, 1009, QStringLiteral("1"));
    deixaCorrer(600);
    EXPECT_EQ(a.mensagens.size(), antes);
}

TEST_P(ServicoWebTest, RefusesLiveClientsPastTheLimitWithAReasonAndUnknownChannels)
{
    ConfiguracaoWeb poucos;
    poucos.maxClientes = 2;
    inicia(poucos);
    CanalAoVivo a(porta, QStringLiteral("/ao-vivo/10")), b(porta, QStringLiteral("/ao-vivo/10"));
    ASSERT_TRUE(esperaAte([&] { return a.mensagens.size() == 1 && b.mensagens.size() == 1; }));
    CanalAoVivo c(porta, QStringLiteral("/ao-vivo/10"));
    ASSERT_TRUE(esperaAte([&] { return c.fechado; }));
    EXPECT_EQ(c.codigo, ServicoWeb::kFechaLimite);
    EXPECT_EQ(c.motivo, QStringLiteral("Limite de conexões ao vivo atingido; tente mais tarde."));
    EXPECT_TRUE(c.mensagens.isEmpty());
    EXPECT_EQ(servico->ClientesAoVivo(), 2);
    // The pages still read.
    EXPECT_EQ(get("/api/local/10").status, 200);
    // One leaves: the next is let in.
    a.ws.close();
    ASSERT_TRUE(esperaAte([&] { return servico->ClientesAoVivo() == 1; }));
    CanalAoVivo d(porta, QStringLiteral("/ao-vivo/10"));
    EXPECT_TRUE(esperaAte([&] { return d.mensagens.size() == 1; }));

    // A channel of a location that does not exist, or at another address, is refused.
    d.ws.close();
    ASSERT_TRUE(esperaAte([&] { return servico->ClientesAoVivo() == 1; }));
    CanalAoVivo desconhecido(porta, QStringLiteral("/ao-vivo/999")), outro(porta, QStringLiteral("/ao-vivo/abc"));
    ASSERT_TRUE(esperaAte([&] { return desconhecido.fechado && outro.fechado; }));
    EXPECT_EQ(desconhecido.codigo, 1008);
    EXPECT_TRUE(desconhecido.mensagens.isEmpty() && outro.mensagens.isEmpty());
    EXPECT_EQ(servico->ClientesAoVivo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServicoWebTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         testing_support::backendParamName);

TEST(ConteudoWeb, ShortNamesKeepTheFirstNameAndTheLastNamesInitial)
{
    struct Caso {
        const char *nome, *curto;
    };
    const Caso casos[] = {
        {"MARIA APARECIDA DA SILVA", "MARIA S."}, {"  JOÃO   ÁVILA ", "JOÃO Á."}, {"PELÉ", "PELÉ"}, {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(conteudoWeb::NomeCurto(QString::fromUtf8(c.nome)), QString::fromUtf8(c.curto)) << c.nome;
}

TEST(ConfiguracaoWeb, ReadsSectionWebOfTheSettingsFileWithSafeDefaults)
{
    testing_support::ProgramaSimulado programa;
    programa.escreveIni("[geral]\r\nBase de dados TEMBRO=x\r\n");
    ConfiguracaoWeb padrao = ConfiguracaoWeb::Le();
    EXPECT_EQ(padrao.endereco, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(padrao.porta, 8080);
    EXPECT_EQ(padrao.maxClientes, 500);
    EXPECT_FALSE(padrao.nomesCompletos);
    EXPECT_FALSE(padrao.fotos);
    EXPECT_TRUE(EnderecoPublicoWeb().isEmpty());

    programa.escreveIni("[geral]\r\nBase de dados TEMBRO=x\r\n[web]\r\nEndereco=0.0.0.0\r\nPorta=9090\r\nClientes ao vivo=50\r\n"
                        "Nomes completos=S\r\nFotos=Sim\r\nEndereco publico=http://192.168.0.10:9090/\r\n");
    const ConfiguracaoWeb lan = ConfiguracaoWeb::Le();
    EXPECT_EQ(lan.endereco, QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_EQ(lan.porta, 9090);
    EXPECT_EQ(lan.maxClientes, 50);
    EXPECT_TRUE(lan.nomesCompletos);
    EXPECT_TRUE(lan.fotos);
    EXPECT_EQ(EnderecoPaginaEquipe(EnderecoPublicoWeb(), 10, QStringLiteral(" 57 ")), QStringLiteral("http://192.168.0.10:9090/local/10/equipe/57"));

    // Values not understood keep the defaults.
    programa.escreveIni("[web]\r\nEndereco=meu servidor\r\nPorta=80800\r\nClientes ao vivo=muitos\r\nFotos=talvez\r\n");
    const ConfiguracaoWeb errado = ConfiguracaoWeb::Le();
    EXPECT_EQ(errado.endereco, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(errado.porta, 8080);
    EXPECT_EQ(errado.maxClientes, 500);
    EXPECT_FALSE(errado.fotos);
}

// The service on a club reached through a relay, so the server can go away for it while
// other tests keep using the server.
TEST(ServicoWebSemServidor, TellsLivePagesItWaitsForTheDatabaseAndComesBackByItself)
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
    t.entrada(10, 1001, QStringLiteral("1"));
    t.m.inicia();
    ASSERT_TRUE(DM->Configuracoes_realizadas);
    DM->Tentativas_reconexao = 2;
    DM->SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(200));
    ConfiguracaoWeb configuracao;
    configuracao.porta = 0;
    ServicoWeb servico(*DM, configuracao);
    const quint16 porta = servico.Escuta();
    ASSERT_NE(porta, 0);
    CanalAoVivo pagina(porta, QStringLiteral("/ao-vivo/10"));
    ASSERT_TRUE(esperaAte([&] { return equipes(pagina.ultimoLocal()).size() == 1 && servico.Ouvindo(10); }));

    // The server goes away: the page is told, with no stale queue, and no error text.
    rele.corta();
    ASSERT_TRUE(esperaAte([&] { return pagina.mensagens.last().value(QStringLiteral("aguardando")).toBool(); }, 20000))
        << "the service did not notice";
    EXPECT_EQ(pagina.mensagens.last().value(QStringLiteral("mensagem")).toString(), QStringLiteral("Aguardando o banco de dados..."));
    EXPECT_FALSE(pagina.mensagens.last().contains(QStringLiteral("local")));
    EXPECT_FALSE(pagina.fechado) << "the channel stays open";
    const RespostaHttp fora = pedeHttp(porta, "GET", "/api/local/10");
    EXPECT_EQ(fora.status, 200);
    EXPECT_TRUE(fora.json().value(QStringLiteral("aguardando")).toBool());
    // A location not followed yet cannot be told apart from none while the server is away.
    EXPECT_EQ(pedeHttp(porta, "GET", "/api/local/30").status, 503);

    // Meanwhile another station, still reaching the server, adds a team.
    t.entrada(10, 1002, QStringLiteral("2"));
    ASSERT_TRUE(rele.religa());
    ASSERT_TRUE(esperaAte([&] { return equipes(pagina.ultimoLocal()).size() == 2 && !pagina.mensagens.last().value(QStringLiteral("aguardando")).toBool(); }, 20000))
        << "the service did not come back";
    // Following live again.
    ASSERT_TRUE(esperaAte([&] { return servico.Ouvindo(10); }, 10000));
    deixaCorrer();
    t.entrada(10, 1003, QStringLiteral("3"));
    EXPECT_TRUE(esperaAte([&] { return equipes(pagina.ultimoLocal()).size() == 3; }));
    EXPECT_TRUE(t.m.dialogos.pedidos.isEmpty()) << t.m.dialogos.textos().join('\n').toStdString();
}

} // namespace
