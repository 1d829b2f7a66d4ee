#pragma once
// A database connection configured the way the start-up configures it: user, password,
// server, database and role, then opened. The database string sent to Firebird is
// "server:database", or the bare database path (embedded) when there is no server.

#include "fb/Connection.h"

#include <QString>
#include <memory>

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
    bool Connected() const { return conexao_ && conexao_->isAttached(); }
    QString StringBanco() const;

private:
    std::unique_ptr<fb::Connection> conexao_;
};
