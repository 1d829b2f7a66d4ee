#pragma once
// ServicoWeb: the read-only web view of the queue. Serves the pages (from resources), the
// location list and each location's courts and teams as JSON, members' photos when the
// setting allows them, and a live channel (WebSocket "/ao-vivo/<location>") that pushes a
// location's new state to its open pages when the database announces a change (the queue
// events the boards listen to). Only GET; numbers checked before they reach a statement;
// a bounded number of live clients; no database text in any answer. While the database
// cannot be read the pages say so and the service tries again by itself.

#include "web/ConfiguracaoWeb.h"
#include "web/ConteudoWeb.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>
#include <QTimer>

#include <map>
#include <memory>

class QWebSocket;
class RecargaAoVivo;
class TDM;

class ServicoWeb : public QAbstractHttpServer {
    Q_OBJECT
public:
    ServicoWeb(TDM &dm, const ConfiguracaoWeb &configuracao, QObject *parent = nullptr);
    ~ServicoWeb() override;

    // Listens on the configured address and port; the port listened on, 0 when it could not.
    quint16 Escuta();

    int ClientesAoVivo() const { return clientes_; }
    // Whether the last read of a followed location failed (the database away).
    bool Aguardando(int evento) const;
    // Whether the location's changes are being listened for.
    bool Ouvindo(int evento) const;

    // How often a location whose read failed is read again.
    static constexpr int kNovaTentativaMs = 3000;
    // How often the estimated waits of followed locations are worked out again.
    static constexpr int kEstimativasMs = 30000;
    // Close codes of a refused live channel: too many clients; the database away.
    static constexpr int kFechaLimite = 4029;
    static constexpr int kFechaAguardando = 4503;
    // Bytes not yet taken by a page past which it is disconnected.
    static constexpr qint64 kAtrasoMaximo = 1 << 20;
    // The largest message a page may send on the live channel (it has nothing to say).
    static constexpr int kMensagemMaxima = 512;

signals:
    // A location's new state went to its live clients (the load benchmark's mark).
    void enviado(int evento, int clientes);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Acompanhado;
    // The followed location (read and listened for from its first request); null when there
    // is no such location or the database cannot tell now (`aguardando` says which).
    Acompanhado *acompanha(int evento, bool &aguardando);
    // Reads the location again and sends its state to its clients when it changed.
    void le(Acompanhado &a);
    // The location's contents from its last read, the estimates at this moment.
    void monta(Acompanhado &a);
    // Sends the state to the location's live clients when it differs from what went last.
    void publica(Acompanhado &a);
    QByteArray mensagem(const Acompanhado &a) const;
    void novoCliente();
    QByteArray foto(int evento, int codigoEntrada);

    TDM &dm_;
    ConfiguracaoWeb configuracao_;
    std::map<int, std::unique_ptr<Acompanhado>> locais_;
    int clientes_ = 0;
    QTimer estimativas_;
};
