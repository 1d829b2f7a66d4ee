#pragma once
// The web view's settings: section "web" of the board's settings file (tembro.ini).

#include <QHostAddress>
#include <QString>

struct ConfiguracaoWeb {
    // "Endereco" and "Porta": where the service listens; loopback unless the club opens it to
    // the LAN (0.0.0.0).
    QHostAddress endereco = QHostAddress(QHostAddress::LocalHost);
    quint16 porta = 8080;
    // "Clientes ao vivo": open live channels at most; one more is refused with a reason.
    int maxClientes = 500;
    // "Nomes completos" and "Fotos" (S/N): by default first name and last initial, no photos,
    // for members' data protection; a closed LAN may show both.
    bool nomesCompletos = false;
    bool fotos = false;

    // Reads the section; a value missing or not understood keeps its default (and nothing is
    // written back: the service never writes the board's file).
    static ConfiguracaoWeb Le();
    // The same from the values given (key -> text), for a caller that has them already.
    static ConfiguracaoWeb DeValores(const QString &endereco, const QString &porta, const QString &clientes,
                                     const QString &nomesCompletos, const QString &fotos);
};

// "Endereco publico" in section "web": how members' phones reach the service (for the QR code
// of a team's page), e.g. "http://192.168.0.10:8080"; empty when the club has not set it.
QString EnderecoPublicoWeb();
// The team page's address under `base` (no trailing "/" needed).
QString EnderecoPaginaEquipe(const QString &base, int evento, const QString &equipe);
