// The web view's service: routes, answers with their safety headers, locations followed
// live, the live channel's clients and their bound.

#include "web/ServicoWeb.h"

#include "common/Aleatorio.h"
#include "common/JpegCodec.h"
#include "data/RecargaAoVivo.h"
#include "data/UDM.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QWebSocket>

#include <optional>

namespace {

using Status = QHttpServerResponder::StatusCode;

// A number of the path: digits only, few enough to fit an int (nothing else reaches a
// bound parameter).
std::optional<int> numero(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    if (!digitos.match(texto).hasMatch())
        return std::nullopt;
    return texto.toInt();
}

// Scripts only from the service's own files (no inline script), nothing from elsewhere,
// and no framing by another site.
const QByteArray kPolitica = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                             "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

QHttpServerResponse resposta(const QByteArray &tipo, const QByteArray &corpo, Status status = Status::Ok)
{
    QHttpServerResponse r(tipo, corpo, status);
    r.setHeader("Content-Security-Policy", kPolitica);
    r.setHeader("X-Content-Type-Options", "nosniff");
    r.setHeader("Referrer-Policy", "no-referrer");
    r.setHeader("X-Frame-Options", "DENY");
    r.setHeader("Cache-Control", "no-store");
    return r;
}

QHttpServerResponse json(const QByteArray &corpo, Status status = Status::Ok)
{
    return resposta("application/json; charset=utf-8", corpo, status);
}

QHttpServerResponse erroJson(const QString &texto, Status status)
{
    return json(QJsonDocument(QJsonObject{{QStringLiteral("erro"), texto}}).toJson(QJsonDocument::Compact), status);
}

// A short page for an error, in the site's style.
QHttpServerResponse erroPagina(const QString &titulo, Status status)
{
    const QByteArray t = titulo.toHtmlEscaped().toUtf8();
    return resposta("text/html; charset=utf-8",
                    "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                    "<title>" + t + "</title><link rel=\"stylesheet\" href=\"/estatico/estilo.css\"></head>"
                    "<body><main><h1>" + t + "</h1><p><a href=\"/\">Ver os locais</a></p></main></body></html>\n",
                    status);
}

QByteArray recurso(const QString &nome)
{
    QFile f(QStringLiteral(":/site/") + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kAguardando = QStringLiteral("Aguardando o banco de dados...");

// Close codes of the live channel, in the range kept for applications (the toolkit's own
// client refuses 1013): too many clients, and a database the service cannot read now. The
// page tries again later on both.
const auto kCodigoLimite = QWebSocketProtocol::CloseCode(ServicoWeb::kFechaLimite);
const auto kCodigoAguardando = QWebSocketProtocol::CloseCode(ServicoWeb::kFechaAguardando);

} // namespace

struct ServicoWeb::Acompanhado {
    int evento = 0;
    std::unique_ptr<RecargaAoVivo> recarga;
    QTimer novaTentativa;
    bool lido = false;
    bool aguardando = false;
    QString descricao;
    FilaDoLocal fila;
    QJsonObject conteudo;
    // The kinds' expected lengths behind the estimated waits (the history's medians kept a
    // while; the limits read with each read of the location).
    estimativaEspera::CacheDuracoes cacheDuracoes;
    estimativaEspera::DuracoesPorTipo duracoes;
    // What went out last (without the clock), so an event that changed nothing sends nothing.
    QByteArray enviado;
    QList<QWebSocket *> clientes;
    QHash<PessoaDaFoto, QByteArray> fotos;
};

ServicoWeb::ServicoWeb(TDM &dm, const ConfiguracaoWeb &configuracao, QObject *parent)
    : QAbstractHttpServer(parent), dm_(dm), configuracao_(configuracao)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &ServicoWeb::novoCliente);
    // The estimates move with the clock, not only with the queue's changes.
    estimativas_.setInterval(kEstimativasMs);
    connect(&estimativas_, &QTimer::timeout, this, [this] {
        for (auto &[evento, a] : locais_)
            if (!a->aguardando && !a->clientes.isEmpty()) {
                monta(*a);
                publica(*a);
            }
    });
    estimativas_.start();
}

ServicoWeb::~ServicoWeb()
{
    // The listeners' requests live on the data module's connection.
    for (auto &[evento, a] : locais_)
        a->recarga->Para();
}

quint16 ServicoWeb::Escuta()
{
    return listen(configuracao_.endereco, configuracao_.porta);
}

bool ServicoWeb::Aguardando(int evento) const
{
    const auto it = locais_.find(evento);
    return it != locais_.end() && it->second->aguardando;
}

bool ServicoWeb::Ouvindo(int evento) const
{
    const auto it = locais_.find(evento);
    return it != locais_.end() && it->second->recarga->Ouvindo();
}

ServicoWeb::Acompanhado *ServicoWeb::acompanha(int evento, bool &aguardando)
{
    aguardando = false;
    if (const auto it = locais_.find(evento); it != locais_.end()) {
        aguardando = it->second->aguardando;
        return it->second.get();
    }
    if (!dm_.SQLConnection1.TemConexao()) {
        aguardando = true;
        return nullptr;
    }
    // A made-up number costs one small read, and is neither listened for nor kept.
    try {
        if (leitorFila::LeDescricaoLocal(dm_, evento).trimmed().isEmpty())
            return nullptr;
    } catch (const std::exception &) {
        aguardando = true;
        return nullptr;
    }
    auto novo = std::make_unique<Acompanhado>();
    Acompanhado &a = *novo;
    a.evento = evento;
    a.recarga = std::make_unique<RecargaAoVivo>(
        [this, evento] {
            if (const auto it = locais_.find(evento); it != locais_.end())
                le(*it->second);
        },
        [] { return false; });
    // A lost attachment may be the server gone: a read tells (after the listener's delivery
    // has ended, as the read may attach again).
    connect(a.recarga.get(), &RecargaAoVivo::interrompida, a.recarga.get(), &RecargaAoVivo::Pede, Qt::QueuedConnection);
    a.novaTentativa.setInterval(kNovaTentativaMs);
    connect(&a.novaTentativa, &QTimer::timeout, a.recarga.get(), &RecargaAoVivo::Pede);
    // Listening before the first read: a change committed in between is not missed.
    try {
        a.recarga->Acompanha(&dm_.SQLConnection1.Conexao(), evento);
    } catch (const std::exception &) {
        aguardando = true;
        return nullptr;
    }
    le(a);
    // The server went away in between, or the location was removed meanwhile.
    if (a.aguardando || !a.lido || a.descricao.trimmed().isEmpty()) {
        aguardando = a.aguardando;
        a.novaTentativa.stop();
        a.recarga->Para();
        return nullptr;
    }
    return locais_.emplace(evento, std::move(novo)).first->second.get();
}

void ServicoWeb::le(Acompanhado &a)
{
    try {
        QString descricao = leitorFila::LeDescricaoLocal(dm_, a.evento);
        FilaDoLocal fila = leitorFila::Le(dm_, a.evento);
        a.descricao = std::move(descricao);
        a.fila = std::move(fila);
        a.aguardando = false;
        a.lido = true;
        a.novaTentativa.stop();
    } catch (const std::exception &) {
        // The database away (or refusing the read): pages say so instead of a stale queue,
        // and the read is tried again until it goes through.
        a.aguardando = true;
        if (!a.novaTentativa.isActive())
            a.novaTentativa.start();
    }
    if (!a.aguardando) {
        try {
            a.duracoes = a.cacheDuracoes.Le(dm_, a.evento, relogio::agora());
        } catch (const std::exception &) {
            // The estimates go on with the lengths known before.
        }
        monta(a);
        // Photos of people no longer waiting are let go.
        QSet<PessoaDaFoto> presentes;
        for (const EntradaDaFila &e : a.fila.entradas)
            presentes.insert(PessoaDaEntrada(e));
        for (auto it = a.fotos.begin(); it != a.fotos.end();)
            it = presentes.contains(it.key()) ? std::next(it) : a.fotos.erase(it);
    }
    publica(a);
}

void ServicoWeb::monta(Acompanhado &a)
{
    const QList<estimativaEspera::EsperaDaEquipe> esperas =
        estimativaEspera::Estima(a.fila.quadras, a.fila.entradas, a.duracoes, relogio::agora());
    a.conteudo = conteudoWeb::Local(a.evento, a.descricao, a.fila, esperas, {configuracao_.nomesCompletos, configuracao_.fotos});
}

void ServicoWeb::publica(Acompanhado &a)
{
    const QByteArray estado = a.aguardando ? QByteArray("aguardando")
                                           : QJsonDocument(a.conteudo).toJson(QJsonDocument::Compact);
    if (estado == a.enviado)
        return;
    a.enviado = estado;
    if (a.clientes.isEmpty())
        return;
    const QString texto = QString::fromUtf8(mensagem(a));
    // A copy: a page let go leaves the list at once.
    const QList<QWebSocket *> clientes = a.clientes;
    for (QWebSocket *cliente : clientes) {
        // A page that reads nothing any more is let go rather than buffered for without end
        // (it reconnects by itself when it wakes up).
        if (cliente->bytesToWrite() > kAtrasoMaximo) {
            cliente->abort();
            continue;
        }
        cliente->sendTextMessage(texto);
    }
    emit enviado(a.evento, int(a.clientes.size()));
}

QByteArray ServicoWeb::mensagem(const Acompanhado &a) const
{
    // The clock goes with each state: the page counts court times from it, not from its own
    // device's clock.
    QJsonObject m{{QStringLiteral("agora"), double(relogio::agora().toMSecsSinceEpoch())},
                  {QStringLiteral("aguardando"), a.aguardando}};
    if (a.aguardando)
        m.insert(QStringLiteral("mensagem"), kAguardando);
    else
        m.insert(QStringLiteral("local"), a.conteudo);
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

QByteArray ServicoWeb::foto(int evento, int codigoEntrada)
{
    bool aguardando = false;
    Acompanhado *a = acompanha(evento, aguardando);
    if (!a || a->aguardando)
        return {};
    const auto entrada = std::find_if(a->fila.entradas.cbegin(), a->fila.entradas.cend(),
                                      [&](const EntradaDaFila &e) { return e.codigo == codigoEntrada; });
    if (entrada == a->fila.entradas.cend())
        return {};
    const PessoaDaFoto pessoa = PessoaDaEntrada(*entrada);
    if (const auto it = a->fotos.constFind(pessoa); it != a->fotos.constEnd())
        return *it;
    QByteArray jpg;
    try {
        const QHash<PessoaDaFoto, MiniaturaCartao> lidas = leitorFila::LeMiniaturas(dm_, {pessoa}, QSize(150, 200));
        const MiniaturaCartao m = lidas.value(pessoa);
        jpg = !m.jpeg.isEmpty() ? m.jpeg : (m.imagem.isNull() ? QByteArray() : jpeg::encode(m.imagem, 85));
    } catch (const std::exception &) {
        return {};
    }
    // "None" is kept too (an empty picture), so a member without one costs one read.
    a->fotos.insert(pessoa, jpg);
    return jpg;
}

bool ServicoWeb::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const auto responde = [&](const QHttpServerResponse &r) { r.write(makeResponder(request, socket)); };
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        // The server hands the socket to the live channel when this answers true and writes
        // nothing; anything but the live channel's address is refused (missingHandler).
        const QStringList partes = request.url().path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        return request.method() == QHttpServerRequest::Method::Get && partes.size() == 3 &&
               partes[1] == QLatin1String("ao-vivo") && numero(partes[2]).has_value();
    }
    if (request.method() != QHttpServerRequest::Method::Get) {
        // Read-only: nothing but GET is answered.
        QHttpServerResponse r = erroPagina(QStringLiteral("Somente leitura: método não permitido"), Status::MethodNotAllowed);
        r.setHeader("Allow", "GET");
        responde(r);
        return true;
    }
    const QString caminho = request.url().path(QUrl::FullyEncoded);
    const QStringList partes = caminho.split(QLatin1Char('/'));
    // Every path starts with "/": parts[0] is empty.
    const auto parte = [&](int i) { return partes.value(i + 1); };
    const qsizetype n = partes.size() - 1;
    try {
        if (caminho == QLatin1String("/")) {
            responde(resposta("text/html; charset=utf-8", recurso(QStringLiteral("index.html"))));
            return true;
        }
        if (n == 2 && parte(0) == QLatin1String("estatico")) {
            static const QHash<QString, QByteArray> tipos{{QStringLiteral("estilo.css"), "text/css; charset=utf-8"},
                                                         {QStringLiteral("fila.js"), "text/javascript; charset=utf-8"}};
            if (tipos.contains(parte(1))) {
                responde(resposta(tipos.value(parte(1)), recurso(parte(1))));
                return true;
            }
        }
        if (n == 2 && parte(0) == QLatin1String("api") && parte(1) == QLatin1String("locais")) {
            try {
                responde(json(QJsonDocument(conteudoWeb::Locais(locaisFila::Le(dm_))).toJson(QJsonDocument::Compact)));
            } catch (const std::exception &) {
                responde(erroJson(kAguardando, Status::ServiceUnavailable));
            }
            return true;
        }
        // "/local/<n>", "/local/<n>/equipe/<id>", "/local/<n>/foto/<entrada>", "/api/local/<n>"
        const bool api = n == 3 && parte(0) == QLatin1String("api") && parte(1) == QLatin1String("local");
        const int base = api ? 1 : 0;
        if ((api || ((n == 2 || n == 4) && parte(0) == QLatin1String("local")))) {
            const std::optional<int> evento = numero(parte(base + 1));
            const bool equipe = !api && n == 4 && parte(2) == QLatin1String("equipe");
            const bool eFoto = !api && n == 4 && parte(2) == QLatin1String("foto");
            const std::optional<int> segundo = n == 4 ? numero(parte(3)) : std::optional<int>(0);
            if (evento && segundo && (api || n == 2 || equipe || eFoto)) {
                if (eFoto) {
                    const QByteArray jpg = configuracao_.fotos ? foto(*evento, *segundo) : QByteArray();
                    if (jpg.isEmpty()) {
                        responde(erroPagina(QStringLiteral("Foto não encontrada"), Status::NotFound));
                    } else {
                        QHttpServerResponse r = resposta("image/jpeg", jpg);
                        r.setHeader("Cache-Control", "private, max-age=60");
                        responde(r);
                    }
                    return true;
                }
                bool aguardando = false;
                Acompanhado *a = acompanha(*evento, aguardando);
                if (!a && !aguardando) {
                    responde(api ? erroJson(QStringLiteral("Local não encontrado"), Status::NotFound)
                                 : erroPagina(QStringLiteral("Local não encontrado"), Status::NotFound));
                    return true;
                }
                if (api) {
                    if (!a)
                        responde(erroJson(kAguardando, Status::ServiceUnavailable));
                    else
                        responde(json(mensagem(*a)));
                } else {
                    // The page itself; it fetches its data and keeps it live from its script (and
                    // says it waits for the database when that is away).
                    responde(resposta("text/html; charset=utf-8",
                                      recurso(equipe ? QStringLiteral("equipe.html") : QStringLiteral("local.html"))));
                }
                return true;
            }
        }
        responde(erroPagina(QStringLiteral("Página não encontrada"), Status::NotFound));
    } catch (const std::exception &) {
        // Whatever it was stays here: no database or program text goes out.
        responde(erroPagina(QStringLiteral("Erro interno"), Status::InternalServerError));
    }
    return true;
}

void ServicoWeb::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    erroPagina(QStringLiteral("Página não encontrada"), Status::NotFound).write(makeResponder(request, socket));
}

void ServicoWeb::novoCliente()
{
    while (hasPendingWebSocketConnections()) {
        QWebSocket *ws = nextPendingWebSocketConnection().release();
        if (!ws)
            return;
        ws->setParent(this);
        connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        // A peer that never answers the close is let go all the same.
        const auto recusa = [ws](QWebSocketProtocol::CloseCode codigo, const QString &motivo) {
            ws->close(codigo, motivo);
            QTimer::singleShot(10000, ws, [ws] { ws->abort(); });
        };
        const QStringList partes = ws->requestUrl().path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        const std::optional<int> evento =
            partes.size() == 3 && partes[1] == QLatin1String("ao-vivo") ? numero(partes[2]) : std::nullopt;
        if (!evento) {
            recusa(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Endereço desconhecido"));
            continue;
        }
        if (clientes_ >= configuracao_.maxClientes) {
            // The page says so and keeps itself up to date slowly.
            recusa(kCodigoLimite, QStringLiteral("Limite de conexões ao vivo atingido; tente mais tarde."));
            continue;
        }
        bool aguardando = false;
        Acompanhado *a = acompanha(*evento, aguardando);
        if (!a) {
            if (aguardando)
                recusa(kCodigoAguardando, kAguardando);
            else
                recusa(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Local não encontrado"));
            continue;
        }
        ++clientes_;
        a->clientes.append(ws);
        ws->setMaxAllowedIncomingMessageSize(kMensagemMaxima);
        ws->setMaxAllowedIncomingFrameSize(kMensagemMaxima);
        const int ev = *evento;
        connect(ws, &QWebSocket::disconnected, this, [this, ws, ev] {
            if (const auto it = locais_.find(ev); it != locais_.end() && it->second->clientes.removeOne(ws))
                --clientes_;
        });
        ws->sendTextMessage(QString::fromUtf8(mensagem(*a)));
    }
}
