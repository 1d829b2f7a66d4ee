// The web view as a member sees it: the real program on the test server's databases and a
// real browser (headless Chromium, driven through its DevTools protocol). The location page
// shows the teams and courts of the database, follows a court entry made at another station
// without a reload, says "reconectando" while the service is away and recovers by itself.

#include "support/ClienteHttpWeb.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using testing_support::esperaAte;
using testing_support::pedeHttp;

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");

quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The program copied into the scratch folder of the test's settings file, started there.
class ProgramaWeb {
public:
    ProgramaWeb(const QString &pasta, const QString &senha) : pasta_(pasta)
    {
        QFile::remove(pasta + QStringLiteral("/filaeventos-web"));
        QFile::copy(QStringLiteral(PROGRAMA_WEB), pasta + QStringLiteral("/filaeventos-web"));
        QFile::copy(QStringLiteral(IMPLANTACAO_INI), pasta + QStringLiteral("/implantacao.ini"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("FILAEVENTOS_SENHAPADRAOADMINISTRADOR"), senha);
        ambiente.insert(QStringLiteral("FILAEVENTOS_SUPORTESERVIDOR"), QString());
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(pasta);
    }
    ~ProgramaWeb() { para(); }
    // Starts it and waits for its "listening" line.
    bool inicia()
    {
        saida.clear();
        processo.start(pasta_ + QStringLiteral("/filaeventos-web"), {});
        if (!processo.waitForStarted(10000))
            return false;
        return esperaAte([&] {
            saida += processo.readAllStandardOutput();
            return saida.contains("escutando em") || processo.state() != QProcess::Running;
        }, 30000) && processo.state() == QProcess::Running;
    }
    void para()
    {
        if (processo.state() == QProcess::NotRunning)
            return;
        processo.terminate();
        if (!processo.waitForFinished(10000)) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
    QProcess processo;
    QByteArray saida;

private:
    QString pasta_;
};

// A headless Chromium with one page, and its DevTools channel to that page.
class Navegador {
public:
    explicit Navegador(const QString &endereco)
    {
        processo.setProcessChannelMode(QProcess::SeparateChannels);
        processo.start(kChromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                   QStringLiteral("--no-first-run"), QStringLiteral("--remote-debugging-port=0"),
                                   // The DevTools channel refuses a client's Origin unless allowed.
                                   QStringLiteral("--remote-allow-origins=*"),
                                   QStringLiteral("--user-data-dir=") + perfil.path(), QStringLiteral("--window-size=360,740"), endereco});
        QByteArray erros;
        static const QRegularExpression escuta(QStringLiteral("DevTools listening on ws://127\\.0\\.0\\.1:(\\d+)/"));
        quint16 porta = 0;
        esperaAte([&] {
            erros += processo.readAllStandardError();
            const auto m = escuta.match(QString::fromUtf8(erros));
            if (m.hasMatch())
                porta = m.captured(1).toUShort();
            return porta != 0 || processo.state() == QProcess::NotRunning;
        }, 30000);
        if (porta == 0) {
            diagnostico = QString::fromUtf8(erros);
            return;
        }
        // The page's own channel (the browser's would need a session attached first).
        QString pagina;
        esperaAte([&] {
            const testing_support::RespostaHttp lista = pedeHttp(porta, "GET", "/json/list");
            for (const QJsonValue &v : QJsonDocument::fromJson(lista.corpo).array())
                if (v.toObject().value(QStringLiteral("type")).toString() == QLatin1String("page"))
                    // Its address names the host our request gave, without the port.
                    pagina = QStringLiteral("ws://127.0.0.1:%1/devtools/page/%2").arg(porta).arg(v.toObject().value(QStringLiteral("id")).toString());
            return !pagina.isEmpty();
        }, 15000);
        QObject::connect(&devtools, &QWebSocket::textMessageReceived, [this](const QString &m) {
            const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
            if (o.contains(QStringLiteral("id")))
                respostas.insert(o.value(QStringLiteral("id")).toInt(), o);
        });
        diagnostico = QStringLiteral("página: ") + pagina;
        devtools.open(QUrl(pagina));
        esperaAte([&] { return devtools.state() == QAbstractSocket::ConnectedState; }, 15000);
    }
    ~Navegador()
    {
        devtools.close();
        processo.terminate();
        if (!processo.waitForFinished(10000)) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
    bool pronto() const { return devtools.state() == QAbstractSocket::ConnectedState; }
    QJsonObject comando(const QString &metodo, const QJsonObject &parametros = {})
    {
        const int id = ++ultimo_;
        devtools.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                                            {QStringLiteral("method"), metodo},
                                                                            {QStringLiteral("params"), parametros}})
                                                       .toJson(QJsonDocument::Compact)));
        esperaAte([&] { return respostas.contains(id); }, 15000);
        return respostas.take(id).value(QStringLiteral("result")).toObject();
    }
    // The value of a script run in the page (as JSON: strings, numbers, arrays).
    QJsonValue avalia(const QString &expressao)
    {
        return comando(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expressao},
                                                            {QStringLiteral("returnByValue"), true}})
            .value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
    }
    QString texto(const QString &expressao) { return avalia(expressao).toString(); }
    // The page as on a screen of `largura` x `altura` CSS pixels (headless windows have a
    // minimum width above a phone's).
    void telaDe(int largura, int altura, bool movel)
    {
        comando(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                {{QStringLiteral("width"), largura}, {QStringLiteral("height"), altura},
                 {QStringLiteral("deviceScaleFactor"), 1}, {QStringLiteral("mobile"), movel}});
        testing_support::deixaCorrer(500);
    }
    // Saves the page as a PNG of `largura` x `altura` CSS pixels (a phone, a TV).
    bool captura(const QString &arquivo, int largura, int altura, bool movel)
    {
        telaDe(largura, altura, movel);
        const QByteArray png = QByteArray::fromBase64(
            comando(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}})
                .value(QStringLiteral("data")).toString().toLatin1());
        QFile f(arquivo);
        return !png.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(png) == png.size();
    }

    QTemporaryDir perfil;
    QProcess processo;
    QString diagnostico;
    QWebSocket devtools;
    QHash<int, QJsonObject> respostas;

private:
    int ultimo_ = 0;
};

// The teams on the page, one "name|name" per team, and the courts as "id:classes".
const QString kEquipes = QStringLiteral(
    "Array.from(document.querySelectorAll('#equipes > li')).map(li => "
    "Array.from(li.querySelectorAll('.nome')).map(n => n.textContent).join('|'))");
const QString kQuadras = QStringLiteral("Array.from(document.querySelectorAll('#quadras > li')).map(li => li.id + ':' + li.className)");

QStringList lista(const QJsonValue &v)
{
    QStringList l;
    for (const QJsonValue &x : v.toArray())
        l << x.toString();
    return l;
}

TEST(NavegadorWeb, TheLocationPageShowsTheQueueAndFollowsAnotherStationsCourtEntryWithoutReloading)
{
    if (!testing_support::serverAvailable()) {
        if (testing_support::serverRequired())
            FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
        GTEST_SKIP() << "no Firebird server configured (the program and the test share the databases)";
    }
    if (!QFile::exists(kChromium))
        GTEST_SKIP() << "Chromium is not installed";
    // The service and the test both use the databases: on the server.
    QuadroDeTeste t(Backend::Server);
    t.executaClube({"insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'DUPLA', 60)",
                    "update ass001 set nomedotitular = 'MARIA APARECIDA DA SILVA' where numerodacota = 1003"});
    const auto entrada = [&](int matricula, const char *equipe) {
        const int codigo = t.entrada(10, matricula, QString::fromLatin1(equipe));
        t.executaClube({QStringLiteral("update cadastrados set NOME = (select nomedotitular from ass001 where numerodacota = %1) "
                                       "where codigo = %2").arg(matricula).arg(codigo).toUtf8().constData()});
    };
    entrada(1003, "7");
    entrada(1004, "7");
    entrada(1005, "8");
    const quint16 porta = portaLivre();
    {
        QFile ini(t.m.programa.ini());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[web]\r\nPorta=%1\r\n").arg(porta).toLatin1());
    }
    ProgramaWeb servico(t.m.programa.pasta.path(), t.m.clube.password);
    ASSERT_TRUE(servico.inicia()) << servico.saida.constData() << servico.processo.readAllStandardError().constData();

    Navegador chromium(QStringLiteral("http://127.0.0.1:%1/local/10").arg(porta));
    ASSERT_TRUE(chromium.pronto()) << "Chromium's DevTools did not answer: " << chromium.diagnostico.toStdString();
    ASSERT_TRUE(esperaAte([&] { return lista(chromium.avalia(kEquipes)).size() == 2; }, 20000))
        << chromium.texto(QStringLiteral("document.body.innerText")).toStdString();
    EXPECT_EQ(chromium.texto(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("Tênis"));
    EXPECT_EQ(lista(chromium.avalia(kEquipes)), (QStringList{QStringLiteral("MARIA S.|SÓCIO 1."), QStringLiteral("SÓCIO 1.")}));
    EXPECT_EQ(lista(chromium.avalia(kQuadras)),
              (QStringList{QStringLiteral("quadra-101:quadra livre"), QStringLiteral("quadra-102:quadra livre")}));
    EXPECT_EQ(chromium.texto(QStringLiteral("document.querySelector('#equipes > li .posicao').textContent")), QStringLiteral("PRÓXIMO"));
    EXPECT_EQ(chromium.texto(QStringLiteral("document.querySelector('#equipes > li .espera').textContent")),
              QStringLiteral("Espera estimada: agora"));
    EXPECT_TRUE(chromium.avalia(QStringLiteral("document.getElementById('estado').hidden")).toBool()) << "live, no notice";
    // Usable on a phone: nothing wider than a 360 px screen.
    chromium.telaDe(360, 740, true);
    EXPECT_EQ(chromium.avalia(QStringLiteral("window.innerWidth")).toInt(), 360);
    EXPECT_LE(chromium.avalia(QStringLiteral("document.documentElement.scrollWidth")).toInt(), 360);
    // At 200 % zoom the same phone is 180 CSS pixels wide: still nothing across.
    chromium.telaDe(180, 370, true);
    EXPECT_LE(chromium.avalia(QStringLiteral("document.documentElement.scrollWidth")).toInt(), 180);
    chromium.telaDe(360, 740, true);
    // A mark a reload would wipe out.
    chromium.avalia(QStringLiteral("window.marcaDoTeste = 'sem recarga'"));

    // Another station sends team 7 to court 101.
    t.executaClube({"update cadastrados set PAGO = 'T' where evento = 10 and equipe = '7'",
                    "insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                    "values (101, 1003, '001', current_date, 1, 0)"});
    ASSERT_TRUE(esperaAte([&] { return lista(chromium.avalia(kQuadras)).value(0) == QLatin1String("quadra-101:quadra ocupada"); }, 10000))
        << lista(chromium.avalia(kQuadras)).join(' ').toStdString();
    EXPECT_EQ(lista(chromium.avalia(kEquipes)), QStringList{QStringLiteral("SÓCIO 1.")});
    EXPECT_EQ(chromium.texto(QStringLiteral("document.querySelector('#quadra-101 .jogando').textContent")), QStringLiteral("Jogando 0:00"));
    EXPECT_EQ(chromium.texto(QStringLiteral("window.marcaDoTeste")), QStringLiteral("sem recarga"));

    if (const QString pasta = qEnvironmentVariable("FILA_WEB_CAPTURAS"); !pasta.isEmpty()) {
        EXPECT_TRUE(chromium.captura(pasta + QStringLiteral("/web-teste-celular.png"), 360, 740, true));
        EXPECT_TRUE(chromium.captura(pasta + QStringLiteral("/web-teste-tv.png"), 1920, 1080, false));
        chromium.telaDe(360, 740, true);
    }

    // The service goes away: the page says it reconnects, and comes back by itself with what
    // changed meanwhile.
    servico.para();
    ASSERT_TRUE(esperaAte([&] { return chromium.texto(QStringLiteral("document.getElementById('estado').textContent")) == QStringLiteral("reconectando…"); }, 10000));
    EXPECT_FALSE(chromium.avalia(QStringLiteral("document.getElementById('estado').hidden")).toBool());
    entrada(1006, "9");
    ASSERT_TRUE(servico.inicia()) << servico.saida.constData();
    ASSERT_TRUE(esperaAte([&] { return lista(chromium.avalia(kEquipes)).size() == 2; }, 20000)) << "the page did not reconnect";
    EXPECT_TRUE(chromium.avalia(QStringLiteral("document.getElementById('estado').hidden")).toBool());
    EXPECT_EQ(chromium.texto(QStringLiteral("window.marcaDoTeste")), QStringLiteral("sem recarga"));

    // The team page follows one team's place.
    chromium.avalia(QStringLiteral("location.href = '/local/10/equipe/9'"));
    ASSERT_TRUE(esperaAte([&] { return chromium.texto(QStringLiteral("(document.getElementById('posicao') || {}).textContent || ''")) == QStringLiteral("2º lugar"); }, 10000))
        << chromium.texto(QStringLiteral("document.body.innerText")).toStdString();
    EXPECT_EQ(chromium.texto(QStringLiteral("document.getElementById('frente').textContent")), QStringLiteral("1 equipe à frente"));
    t.executaClube({"update cadastrados set PAGO = 'T' where evento = 10 and equipe = '8'"});
    EXPECT_TRUE(esperaAte([&] { return chromium.texto(QStringLiteral("document.getElementById('posicao').textContent")) == QStringLiteral("Sua equipe é a próxima"); }, 10000));
}

} // namespace
