#pragma once
// Live reload of the board: the location it shows is listened for ("FILA_" + its code) on the
// main connection; a change committed at any station reloads it, deferred while the board is
// busy (a dialog open, an operation or a load under way) and then done once. A reload that
// finds the server gone tells nothing (the operation that meets the outage does) and stays
// owed until the attachment is back.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace fb {
class Connection;
class EventListener;
} // namespace fb

class RecargaAoVivo : public QObject {
    Q_OBJECT
public:
    // `recarrega` reloads the board; `ocupado` tells whether it must wait.
    RecargaAoVivo(std::function<void()> recarrega, std::function<bool()> ocupado, QObject *parent = nullptr);
    ~RecargaAoVivo() override;

    // Listens for the location `evento` on `conexao` (which must outlive this object, or
    // Para() be called before it goes); evento -1 stops listening.
    void Acompanha(fb::Connection *conexao, int evento);
    void Para();
    static QString NomeEvento(int evento) { return QStringLiteral("FILA_") + QString::number(evento); }

    // A reload is owed: done now when the board is free, otherwise as soon as it is.
    void Pede();
    bool Pendente() const { return pendente_; }
    bool Ouvindo() const;

    // How often a busy board is looked at again, and a lost attachment probed.
    static constexpr int kAdiamentoMs = 100;
    static constexpr int kSondaMs = 3000;
    // How often the answer of a background probe of the server is looked for.
    static constexpr int kRespostaMs = 100;

signals:
    // The attachment listened on was lost: changes go unannounced until it is back.
    void interrompida();

private:
    void tenta();
    void sonda();
    // Whether a server that stopped answering answers again, asked off the window's thread on
    // an attachment of its own: false while the answer is not in (the next tick looks again).
    bool servidorResponde();

    std::function<void()> recarrega_;
    std::function<bool()> ocupado_;
    fb::Connection *conexao_ = nullptr;
    std::unique_ptr<fb::EventListener> ouvinte_;
    QTimer adiamento_;
    QTimer sonda_;
    bool pendente_ = false;
    // The background attach of servidorResponde: 0 not asked or under way, 1 answered, 2 not.
    std::thread perguntaServidor_;
    std::shared_ptr<std::atomic<int>> respostaServidor_;
};
