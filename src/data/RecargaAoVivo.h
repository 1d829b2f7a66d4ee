#pragma once
// Live reload of the board: the location it shows is listened for ("FILA_" + its code) on the
// main connection; a change committed at any station reloads it, deferred while the board is
// busy (a dialog open, an operation or a load under way) and then done once. With a least
// interval set, the changes announced within it after a read are read together once it ends:
// at a busy club every commit at any station is announced to every board showing its
// location, and a board that read each one would spend the stations' CPU on reads that the
// next one makes stale. A reload that
// finds the server gone tells nothing (the operation that meets the outage does) and stays
// owed until the attachment is back.

#include <QElapsedTimer>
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
    // Para() be called before it goes); evento -1 stops listening. The caller reads the
    // location next: a reload owed is dropped.
    void Acompanha(fb::Connection *conexao, int evento);
    void Para();
    static QString NomeEvento(int evento) { return QStringLiteral("FILA_") + QString::number(evento); }

    // A reload is owed: done now when the board is free and its last read is older than the
    // least interval, otherwise as soon as both hold.
    void Pede();
    // The time between the start of one read of the location and the next live reload (0, the
    // default: none); a later announcement within it is absorbed by the reload due. It is
    // `minimoMs` while live reloads are quick, and grows with what the last one took (a slow
    // read tells of a busy server or station, where fewer reads leave it room for the
    // operators' own work), but never so far that a change waits past `prazoMs` from its
    // announcement to the end of its read.
    void DefineIntervalo(int minimoMs, int prazoMs);
    // The interval after a live reload that took `leituraMs`.
    static int IntervaloApos(int leituraMs, int minimoMs, int prazoMs);
    int IntervaloAtual() const { return IntervaloApos(ultimaLeituraMs_, intervaloMinimoMs_, prazoMs_); }
    // What the last live reload took, in ms (0 before the first).
    int UltimaLeituraMs() const { return ultimaLeituraMs_; }
    // Live reloads take at most about a quarter of a busy board's time: the interval is at
    // least this many times the last one's length.
    static constexpr int kFatorLeitura = 4;
    // The owner read the location itself (after an operation of its own, say): the interval
    // counts from now.
    void Lida();
    bool Pendente() const { return pendente_; }
    // Live reloads done so far.
    int Feitas() const { return feitas_; }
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
    int intervaloMinimoMs_ = 0;
    int prazoMs_ = 0;
    int ultimaLeituraMs_ = 0;
    int feitas_ = 0;
    // Since the start of the last read of the location (the owner's or a live reload).
    QElapsedTimer desdeLeitura_;
    // The background attach of servidorResponde: 0 not asked or under way, 1 answered, 2 not.
    std::thread perguntaServidor_;
    std::shared_ptr<std::atomic<int>> respostaServidor_;
};
