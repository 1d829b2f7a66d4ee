#pragma once
// How a configured database string becomes server, database path, user and password:
// hosted databases, configured credentials (scrambled in the settings file) and the
// derived password of the product's own users.

#include <QString>

struct CredenciaisBanco {
    QString servidor;
    QString banco;
    QString usuario;
    QString senha;
    QString papel; // role: "ROLE_ADM" for configured non-product users
};

enum class TipoBanco { Principal, Imagens };

// `stringBanco` as read from the settings; `prefixo` the company prefix ("" or "#CONFn#").
// May write the scrambled form of a plain configured password to section "geral".
CredenciaisBanco CalculaCredenciais(const QString &stringBanco, const QString &prefixo, TipoBanco tipo);
