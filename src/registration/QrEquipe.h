#pragma once
// The QR code of a team's web page, offered after the team's registration so a member can
// follow the team's place on a phone (the club's web view address from the settings file).

#include <QDialog>
#include <QImage>
#include <QString>

class QWidget;

namespace qrEquipe {

// The QR code of `texto` (libqrencode, medium error correction), `modulo` pixels per module
// and the standard quiet zone of four modules; a null image when it cannot be encoded.
QImage Imagem(const QString &texto, int modulo = 6);

// The dialog that shows it: the code, the address written out and a single "Ok".
class DialogoQr : public QDialog {
    Q_OBJECT
public:
    // `aviso`, when given, heads the dialog (the team's estimated wait), so that OK is
    // answered by one dialog and not two.
    DialogoQr(const QString &endereco, QWidget *parent = nullptr, const QString &aviso = QString());
    QString Endereco() const { return endereco_; }
    QString Aviso() const { return aviso_; }
    QImage Codigo() const { return codigo_; }

private:
    QString endereco_;
    QString aviso_;
    QImage codigo_;
};

// Shows the team page's QR for `equipe` of `evento` through the dialogs module, when the
// settings file names the web view's address for members ("Endereco publico", section
// "web"); nothing otherwise. `aviso` heads the dialog. Whether it will be shown:
// Mostrara.
void Mostra(int evento, const QString &equipe, QWidget *parent, const QString &aviso = QString());
bool Mostrara(int evento, const QString &equipe);

} // namespace qrEquipe
