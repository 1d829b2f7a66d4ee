#pragma once
// A database connection configured the way the start-up configures it: user, password,
// server, database and role, then opened. The database string sent to Firebird is
// "server:database", or the bare database path (embedded) when there is no server.

#include "fb/Connection.h"

#include <QString>
#include <functional>
#include <memory>

namespace fb {
class Error;
}

// What the owner of a connection decides when a statement finds the connection lost.
enum class AcaoRecuperacao {
    Repete,       // attach again and run the statement again
    FechaEAborta, // close the connection; the statement fails with the engine's error
};

class ConexaoBanco {
public:
    QString User_Name;
    QString Password;
    QString Server;
    QString Database;
    QString RoleName;
    QString DriverID = QStringLiteral("FB");
    QString CharacterSet = QStringLiteral("ISO8859_1");

    // The client library the connection uses; set before the first Open.
    void DefineBiblioteca(std::shared_ptr<fb::ClientLibrary> biblioteca);
    // The underlying connection (exists once a library was set).
    fb::Connection &Conexao();
    bool TemConexao() const { return static_cast<bool>(conexao_); }

    void Open();
    void Close();
    // What Open attaches with: another attachment to the same database (a report that runs two
    // statements at once, say) is made from these.
    fb::ConnectionParams Parametros() const;

    // Asked when the connection is found lost (the engine reports a network failure, a
    // shutdown or the attachment killed): by a statement that may run again (a read, or the
    // first statement of its transaction; see fb::Statement), or by work run through Executa.
    // It sets `acao`, which starts as FechaEAborta. Retry attaches again and repeats; an
    // attach that finds the server still unreachable asks again. Unset: the error goes
    // straight to the caller.
    std::function<void(ConexaoBanco &conexao, const fb::Error &erro, AcaoRecuperacao &acao)> OnRecover;
    // How a run of Executa is waited for (the support module shows the database layer's wait
    // dialog); unset: the work runs in place.
    std::function<void(const std::function<void()> &trabalho)> Espera;
    // Called after every successful connection: the first Open and every reconnection.
    std::function<void(ConexaoBanco &conexao)> AfterConnect;

    // Opens the connection and runs `trabalho` on it. When the connection turns out to be
    // lost, OnRecover decides: retry drops the dead attachment, attaches again and runs
    // `trabalho` from its start (so it must build its statements itself); close-and-abort
    // closes the connection and rethrows. A connection that cannot be opened in the first
    // place is not a loss: that error reaches the caller at once.
    void Executa(const std::function<void()> &trabalho);
    // Handlers may answer retry every time; without a bound a server that stays down would
    // keep the caller, the GUI thread, in Executa for ever. After this many repetitions the
    // last error reaches the caller.
    static constexpr int kLimiteRepeticoes = 5;
    bool Connected() const { return conexao_ && conexao_->isAttached(); }
    QString StringBanco() const;

private:
    bool recuperaInstrucao(const fb::Error &erro);

    std::unique_ptr<fb::Connection> conexao_;
    // Inside Executa the whole work is repeated, so single statements are not.
    bool emExecuta_ = false;
};
