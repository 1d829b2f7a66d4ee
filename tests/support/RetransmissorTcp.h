#pragma once
// A TCP relay on a port of its own in front of the test server. A program told to reach the
// server through it loses the server when the relay is cut (its connections are broken and
// new ones refused, as when the server stops) and finds it again when the relay comes back,
// while the server itself, which other tests share, keeps running. The relay works on a
// thread of its own, so a program blocked in a database call on the test's thread is still
// served.

#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace testing_support {

class RetransmissorTcp {
public:
    // Relays to `porta` of the loopback address.
    explicit RetransmissorTcp(quint16 destino) : destino_(destino)
    {
        thread_.start();
        trabalho_ = new Trabalho(destino_);
        trabalho_->moveToThread(&thread_);
        naThread([this] { trabalho_->escuta(0); });
        porta_ = trabalho_->porta;
    }
    ~RetransmissorTcp()
    {
        naThread([this] {
            trabalho_->corta();
            delete trabalho_;
        });
        thread_.quit();
        thread_.wait();
    }
    RetransmissorTcp(const RetransmissorTcp &) = delete;
    RetransmissorTcp &operator=(const RetransmissorTcp &) = delete;

    // The port the program connects to.
    quint16 porta() const { return porta_; }
    // Breaks every relayed connection and refuses new ones.
    void corta()
    {
        naThread([this] { trabalho_->corta(); });
    }
    // Accepts connections again, on the same port.
    bool religa()
    {
        bool ok = false;
        naThread([&] { ok = trabalho_->escuta(porta_); });
        return ok;
    }

    // The port of a database string "host/port:path" (3050 when it names none).
    static quint16 portaDe(const QString &servidor)
    {
        const qsizetype barra = servidor.indexOf(QLatin1Char('/'));
        return barra < 0 ? 3050 : static_cast<quint16>(servidor.mid(barra + 1).toUInt());
    }

private:
    class Trabalho : public QObject {
    public:
        explicit Trabalho(quint16 destino) : destino_(destino) {}
        bool escuta(quint16 p)
        {
            if (!servidor_) {
                servidor_ = new QTcpServer(this);
                QObject::connect(servidor_, &QTcpServer::newConnection, this, [this] { aceita(); });
            }
            const bool ok = servidor_->listen(QHostAddress::LocalHost, p);
            porta = servidor_->serverPort();
            return ok;
        }
        void corta()
        {
            if (servidor_)
                servidor_->close();
            for (const QPointer<QTcpSocket> &s : std::as_const(sockets_))
                if (s)
                    s->abort();
            sockets_.clear();
        }
        quint16 porta = 0;

    private:
        void aceita()
        {
            while (QTcpSocket *cliente = servidor_->nextPendingConnection()) {
                auto *servidor = new QTcpSocket(this);
                sockets_ << cliente << servidor;
                auto passa = [](QTcpSocket *de, QTcpSocket *para) {
                    if (para->state() == QAbstractSocket::ConnectedState)
                        para->write(de->readAll());
                };
                // The client's first bytes wait in its buffer until the server side connects.
                QObject::connect(servidor, &QTcpSocket::connected, this, [=] { passa(cliente, servidor); });
                QObject::connect(cliente, &QTcpSocket::readyRead, this, [=] { passa(cliente, servidor); });
                QObject::connect(servidor, &QTcpSocket::readyRead, this, [=] { passa(servidor, cliente); });
                auto fecha = [c = QPointer<QTcpSocket>(cliente), s = QPointer<QTcpSocket>(servidor)] {
                    if (c)
                        c->disconnectFromHost();
                    if (s)
                        s->disconnectFromHost();
                };
                QObject::connect(cliente, &QTcpSocket::disconnected, this, fecha);
                QObject::connect(servidor, &QTcpSocket::disconnected, this, fecha);
                QObject::connect(servidor, &QTcpSocket::errorOccurred, this, fecha);
                servidor->connectToHost(QHostAddress::LocalHost, destino_);
            }
        }
        quint16 destino_;
        QTcpServer *servidor_ = nullptr;
        QList<QPointer<QTcpSocket>> sockets_;
    };

    template <typename F>
    void naThread(F f)
    {
        QMetaObject::invokeMethod(trabalho_, f, Qt::BlockingQueuedConnection);
    }

    quint16 destino_;
    QThread thread_;
    Trabalho *trabalho_ = nullptr;
    quint16 porta_ = 0;
};

} // namespace testing_support
