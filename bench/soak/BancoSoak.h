#pragma once
// The soak's club on the Firebird server: a fresh demo club (club and images databases) in a
// folder the server can write, with check-only triggers that note, in tables of their own,
// which transaction wrote what: court entries and exits, entries called to a court, usage
// records. The board knows nothing of them; only the checks read them.

#include "fb/Connection.h"

#include <QString>
#include <QTemporaryDir>

class BancoSoak {
public:
    // The server named by FB_TEST_SERVER_HOST (default "localhost") and its SYSDBA password in
    // FB_TEST_SERVER_PASSWORD; empty when the password is not set.
    static QString servidor();
    static QString senha();

    // Builds the club with `socios` members. Throws fb::Error when it cannot.
    explicit BancoSoak(int socios);
    // Drops both databases unless told to keep them.
    ~BancoSoak();
    BancoSoak(const BancoSoak &) = delete;
    BancoSoak &operator=(const BancoSoak &) = delete;

    // "host:/path" strings, as a station's settings file names them.
    QString clube() const { return clube_; }
    QString imagens() const { return imagens_; }
    fb::ConnectionParams parametrosClube() const;
    QString pasta() const { return pasta_.path(); }
    void mantem() { mantem_ = true; }

private:
    void instrumenta();
    QTemporaryDir pasta_;
    QString clube_;
    QString imagens_;
    bool mantem_ = false;
};
