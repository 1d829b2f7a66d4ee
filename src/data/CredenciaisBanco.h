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

// Whether a scrambled password stored under "password" is read back as scrambled by every
// reader of that key (the club database takes 12 characters or more, the images database 10
// or more, both except exactly 20). A form that fails this would be read as a plain password.
bool SenhaEmbaralhadaLegivel(const QString &embaralhada);
