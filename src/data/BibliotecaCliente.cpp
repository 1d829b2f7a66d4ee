/*
 * Maps the configured Firebird version to a library name and that name to a file, tests whether
 * the file loads, and downloads it when asked. A download goes through fixed stages: address and
 * digest are checked before the network is touched, the content is hashed in memory, and only a
 * match reaches the disk. A failed stage throws ErroDownload.
 */
#include "data/BibliotecaCliente.h"

#include "common/Implantacao.h"
#include "common/Programa.h"
#include "fb/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

QString NomeBibliotecaCliente(const QString &versaoFirebird)
{
    return versaoFirebird == QLatin1String("30") ? QStringLiteral("fbclient30.dll") : QStringLiteral("fbclient25.dll");
}

QString ArquivoBibliotecaCliente(const QString &nomeBiblioteca)
{
    if (nomeBiblioteca == QLatin1String("fbclient30.dll"))
        return QStringLiteral("libfbclient.so.2");
    if (nomeBiblioteca == QLatin1String("fbclient25.dll"))
        return QStringLiteral("libfbclient.so.2.5");
    return nomeBiblioteca;
}

bool BibliotecaPresente(const QString &nomeBiblioteca)
{
    try {
        // Loading is the test itself, so a file that exists but makes load throw fb::Error counts
        // as absent.
        fb::ClientLibrary::load(ArquivoBibliotecaCliente(nomeBiblioteca));
        return true;
    } catch (const fb::Error &) {
        return false;
    }
}

void BaixaBibliotecaCliente(const QString &nomeBiblioteca)
{
    const QString base = implantacao::valor(implantacao::EnderecoArquivos);
    const QString digestoEsperado = implantacao::valor(
        nomeBiblioteca == QLatin1String("fbclient30.dll") ? implantacao::Sha256Cliente30 : implantacao::Sha256Cliente25)
                                        .trimmed()
                                        .toLower();
    const QUrl endereco(base + QStringLiteral("/arquivos/") + nomeBiblioteca);
    if (endereco.scheme() != QLatin1String("https"))
        throw ErroDownload(QStringLiteral("The download location of %1 is not an HTTPS address: %2").arg(nomeBiblioteca, base));
    // A SHA-256 digest is 32 bytes, 64 hex digits; an unset one stops here, before anything is
    // fetched.
    if (digestoEsperado.size() != 64)
        throw ErroDownload(QStringLiteral("No SHA-256 digest is configured for %1").arg(nomeBiblioteca));

    const QString destino = QDir(programa::pasta()).filePath(ArquivoBibliotecaCliente(nomeBiblioteca));
    if (QFileInfo::exists(destino))
        return; // nothing that exists is replaced

    QNetworkAccessManager rede;
    QNetworkRequest pedido(endereco);
    // Redirects are followed, but not from HTTPS down to HTTP.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setTransferTimeout(60000);
    QNetworkReply *resposta = rede.get(pedido);
    QEventLoop espera;
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Makes the request synchronous while the window goes on painting; user input is held back, so
    // the operator cannot start something else meanwhile.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    resposta->deleteLater();
    if (resposta->error() != QNetworkReply::NoError)
        throw ErroDownload(QStringLiteral("Download of %1 failed: %2").arg(endereco.toString(), resposta->errorString()));
    const QByteArray conteudo = resposta->readAll();
    const QByteArray digesto = QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex();
    if (QString::fromLatin1(digesto) != digestoEsperado)
        throw ErroDownload(QStringLiteral("The downloaded %1 does not match its SHA-256 digest; it was discarded").arg(nomeBiblioteca));

    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial library at destino.
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw ErroDownload(QStringLiteral("Cannot write %1: %2").arg(destino, arquivo.errorString()));
}
