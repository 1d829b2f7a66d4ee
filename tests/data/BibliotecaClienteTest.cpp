// Fetching a missing client library from a local HTTPS server with a test certificate.

#include "data/BibliotecaCliente.h"
#include "support/ProgramaSimulado.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

namespace {

// Port 0 makes the system choose an unused port. The socket closes on return, so the number is
// free at that moment but not reserved.
int portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Serves a folder over HTTPS from a Python child process, with a certificate made anew for each
// object. The constructor returns after the port answers or its attempts run out, and the
// destructor ends the child. The certificate is not accepted by the client until confia() is
// called, which lets a test cover the refusal first and the download afterwards.
class ServidorHttps {
public:
    explicit ServidorHttps(const QString &pasta) : pasta_(pasta)
    {
        // The alternative names must cover the host used by endereco(), because the client
        // compares them with the address it connects to. "-nodes" leaves the key without a
        // passphrase, so the server can load it without a prompt.
        QProcess::execute(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", pasta + "/chave.pem", "-out",
                           pasta + "/certificado.pem", "-days", "1", "-subj", "/CN=localhost", "-addext",
                           "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        porta = portaLivre();
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QStringLiteral("python3"), {QStringLiteral(SERVIDOR_HTTPS), pasta, QString::number(porta),
                                                   pasta + "/certificado.pem", pasta + "/chave.pem"});
        processo.waitForStarted();
        processo.waitForReadyRead(10000);
        // The first output does not prove that the port is listening, so it is probed. Each of the
        // 100 attempts waits at most 100 ms to connect and then sleeps 50 ms, about 15 seconds in
        // all.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket teste;
            teste.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(porta));
            if (teste.waitForConnected(100))
                break;
            QThread::msleep(50);
        }
    }
    ~ServidorHttps()
    {
        // Waiting after the kill makes sure the child has ended before its QProcess is destroyed.
        processo.kill();
        processo.waitForFinished();
    }
    QString endereco() const { return QStringLiteral("https://localhost:%1").arg(porta); }
    // Being self-signed, the certificate serves as its own authority. It is added to the default
    // configuration of the whole process, so it stays in force after this object is gone, and a
    // check that expects a refusal has to run before this call.
    void confia() const
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.addCaCertificates(pasta_ + QStringLiteral("/certificado.pem"));
        QSslConfiguration::setDefaultConfiguration(c);
    }

    int porta = 0;
    QProcess processo;

private:
    QString pasta_;
};

QString sha256(const QByteArray &dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(BibliotecaCliente, NamesFollowTheVersionSetting)
{
    EXPECT_EQ(NomeBibliotecaCliente(QStringLiteral("30")), QStringLiteral("fbclient30.dll"));
    // Only the exact text "30" selects the newer library; a leading blank, a dotted form, an empty
    // value or an unknown number gives fbclient25.dll.
    for (const char *outro : {"25", " 30", "3.0", "", "31"})
        EXPECT_EQ(NomeBibliotecaCliente(QLatin1String(outro)), QStringLiteral("fbclient25.dll")) << outro;
    EXPECT_TRUE(BibliotecaPresente(QStringLiteral("fbclient30.dll")));
}

TEST(BibliotecaCliente, DownloadIsVerifiedBeforeItIsKept)
{
    ProgramaSimulado p;
    const QString site = p.pasta.file(QStringLiteral("site"));
    QDir().mkpath(site + QStringLiteral("/arquivos"));
    const QByteArray conteudo = QByteArray("biblioteca de teste ") + QByteArray(5000, 'x');
    QFile arquivo(site + QStringLiteral("/arquivos/fbclient25.dll"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
    arquivo.close();
    // The file is requested by its Windows name but is kept in the program folder under the Linux
    // name of the same library.
    const QString destino = p.pasta.file(QStringLiteral("libfbclient.so.2.5"));

    ServidorHttps servidor(site);
    implantacao::define(implantacao::EnderecoArquivos, servidor.endereco());
    // The digest is already the right one, so the certificate is the only reason left for the
    // first refusal.
    implantacao::define(implantacao::Sha256Cliente25, sha256(conteudo));

    // A certificate nobody vouches for is refused.
    EXPECT_THROW(BaixaBibliotecaCliente(QStringLiteral("fbclient25.dll")), ErroDownload);
    EXPECT_FALSE(QFile::exists(destino));

    servidor.confia();
    // With the certificate accepted, only the digest is wrong now, and the error has to say so by
    // naming SHA-256.
    implantacao::define(implantacao::Sha256Cliente25, sha256("outro conteudo"));
    try {
        BaixaBibliotecaCliente(QStringLiteral("fbclient25.dll"));
        ADD_FAILURE() << "a file with the wrong digest was accepted";
    } catch (const ErroDownload &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("SHA-256"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(destino));

    // The digest in upper case must match as well, so the comparison cannot depend on the case of
    // the hex digits.
    implantacao::define(implantacao::Sha256Cliente25, sha256(conteudo).toUpper());
    BaixaBibliotecaCliente(QStringLiteral("fbclient25.dll"));
    QFile baixado(destino);
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), conteudo);

    // Only HTTPS, and only with a digest configured.
    implantacao::define(implantacao::EnderecoArquivos, QStringLiteral("http://localhost:%1").arg(servidor.porta));
    // The digest is still the correct one here, so the refusal comes from the plain HTTP address
    // alone.
    EXPECT_THROW(BaixaBibliotecaCliente(QStringLiteral("fbclient25.dll")), ErroDownload);
    implantacao::define(implantacao::EnderecoArquivos, servidor.endereco());
    // An empty digest must stop the download instead of skipping the check.
    implantacao::define(implantacao::Sha256Cliente25, QString());
    EXPECT_THROW(BaixaBibliotecaCliente(QStringLiteral("fbclient25.dll")), ErroDownload);
}

TEST(BibliotecaCliente, ServerDownIsAnError)
{
    ProgramaSimulado p;
    implantacao::define(implantacao::EnderecoArquivos, QStringLiteral("https://localhost:%1").arg(portaLivre()));
    // The digest has the 64 hex digits of a SHA-256, so the failure comes from the closed port and
    // not from a missing setting.
    implantacao::define(implantacao::Sha256Cliente25, QString(64, QLatin1Char('a')));
    try {
        BaixaBibliotecaCliente(QStringLiteral("fbclient25.dll"));
        ADD_FAILURE() << "no error without a server";
    } catch (const ErroDownload &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("fbclient25.dll"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(p.pasta.file(QStringLiteral("libfbclient.so.2.5"))));
}
