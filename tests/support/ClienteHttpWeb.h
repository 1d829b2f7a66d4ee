#pragma once
// What the web view's tests ask of the service: a raw HTTP request (any method, any path as
// written, so a "../" reaches the service untouched) and a live channel's messages, both
// waited for on the event loop the service runs on.

#include "support/EsperaEventos.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTcpSocket>
#include <QWebSocket>

#include <memory>
#include <ostream>

// Readable texts in the tests' failures.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace testing_support {

struct RespostaHttp {
    int status = 0;
    QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
    QByteArray corpo;
    QJsonObject json() const { return QJsonDocument::fromJson(corpo).object(); }
};

inline RespostaHttp pedeHttp(quint16 porta, const QByteArray &metodo, const QByteArray &caminho, const QByteArray &extra = {})
{
    QTcpSocket s;
    QByteArray recebido;
    QObject::connect(&s, &QTcpSocket::readyRead, [&] { recebido += s.readAll(); });
    s.connectToHost(QHostAddress::LocalHost, porta);
    s.write(metodo + ' ' + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "Content-Length: 0\r\n\r\n");
    RespostaHttp r;
    const auto completa = [&] {
        const qsizetype fim = recebido.indexOf("\r\n\r\n");
        if (fim < 0)
            return s.state() == QAbstractSocket::UnconnectedState;
        const QList<QByteArray> linhas = recebido.left(fim).split('\n');
        r.status = linhas.value(0).split(' ').value(1).toInt();
        r.cabecalhos.clear();
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const qsizetype dois = linhas[i].indexOf(':');
            if (dois > 0)
                r.cabecalhos.insert(linhas[i].left(dois).trimmed().toLower(), linhas[i].mid(dois + 1).trimmed());
        }
        r.corpo = recebido.mid(fim + 4);
        return r.corpo.size() >= r.cabecalhos.value("content-length").toLongLong() || s.state() == QAbstractSocket::UnconnectedState;
    };
    esperaAte(completa, 15000);
    return r;
}

// A page's live channel: every message it got, and how it was closed.
class CanalAoVivo {
public:
    CanalAoVivo(quint16 porta, const QString &caminho)
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString &m) {
            mensagens << QJsonDocument::fromJson(m.toUtf8()).object();
        });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] {
            fechado = true;
            codigo = ws.closeCode();
            motivo = ws.closeReason();
        });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(porta).arg(caminho)));
    }
    // The last state received with the location's contents (empty when none).
    QJsonObject ultimoLocal() const
    {
        for (qsizetype i = mensagens.size() - 1; i >= 0; --i)
            if (mensagens[i].contains(QStringLiteral("local")))
                return mensagens[i].value(QStringLiteral("local")).toObject();
        return {};
    }
    QWebSocket ws;
    QList<QJsonObject> mensagens;
    bool fechado = false;
    int codigo = 0;
    QString motivo;
};

} // namespace testing_support
