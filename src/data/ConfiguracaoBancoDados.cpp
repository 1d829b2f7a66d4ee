// The interactive database setup: where the club database is, how to log in to it, and the
// settings file entries that the start-up reads back.

#include "data/UDM.h"

#include "common/ConfiguracaoIni.h"
#include "common/Embaralhador.h"
#include "common/Implantacao.h"
#include "common/LiteraisSql.h"
#include "common/LocaisConfiguracao.h"
#include "data/CredenciaisBanco.h"
#include "data/Operador.h"

#include <QDir>

namespace {

const QString kGeral = QStringLiteral("geral");

QString pergunta(const QString &titulo, const QString &rotulo, const QString &padrao = QString())
{
    // Cancelled, the box gives its default back.
    QString valor = padrao;
    operador::PerguntaTexto(titulo, rotulo, valor);
    return valor;
}

// The client code as typed, or its number written with three digits.
QString perguntaCodigoCliente()
{
    const QString codigo =
        pergunta(QStringLiteral("Código do cliente"), QStringLiteral("Entre com o número do cadastro na Quinta Vera.")).trimmed();
    // Three is a minimum width: 7 becomes "007" and 1234 stays "1234"; a code that is not a number
    // passes through as typed.
    return SoNumeros(codigo) ? QStringLiteral("%1").arg(codigo.toLongLong(), 3, 10, QLatin1Char('0')) : codigo;
}

// The three characters before ".fdb" in the database file's name.
QString codigoDoArquivo(const QString &arquivo)
{
    // The last ".fdb" counts, in any letter case: "/d/tembro_042.fdb" gives "042", while a ".gdb"
    // file, or fewer than three characters before the extension, gives an empty code.
    const qsizetype fim = arquivo.lastIndexOf(QStringLiteral(".fdb"), -1, Qt::CaseInsensitive);
    return fim >= 3 ? arquivo.mid(fim - 3, 3) : QString();
}

// The result must end in a slash, since the file name is appended to it directly.
QString pastaBaseRemota()
{
    const QString pasta = implantacao::valor(implantacao::PastaBaseRemota);
    return pasta.isEmpty() ? QStringLiteral("/var/lib/firebird/3.0/data/") : pasta;
}

} // namespace

// Asks for the location, stores it, then tries up to three passwords in turn, saving only what
// CalculaCredenciais needs to rebuild the login that worked. Choosing no local file, or failing
// all three attempts, gives false.
bool TDM::EntraConfiguracaoBancodedados()
{
    bool resultado = false;
    QString servidor =
        pergunta(QStringLiteral("Servidor"), QStringLiteral("Entre com o nome ou endereço IP do Servidor Firebird")).trimmed();
    QString codigo = perguntaCodigoCliente();
    const bool remoto = !servidor.isEmpty() && servidor.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0 &&
                        servidor != QStringLiteral("127.0.0.1");

    QString arquivo;
    if (remoto) {
        codigo = perguntaCodigoCliente();
        const QString proposta =
            SoNumeros(codigo) ? pastaBaseRemota() + QStringLiteral("tembro_") + codigo + QStringLiteral(".fdb") : QString();
        arquivo = pergunta(QStringLiteral("Base de dados"),
                           QStringLiteral("Confirme o nome do banco de dados com a descrição completa de sua localização"), proposta);
        resultado = true;
    } else if (servidor.isEmpty() && !operador::Confirma(QStringLiteral("O banco de dados está localizado neste computador ?"))) {
        resultado = false;
    } else {
        // Without a server the connection would attach by bare path, embedded; naming localhost
        // goes through the local server instead.
        if (servidor.isEmpty())
            servidor = QStringLiteral("localhost");
        arquivo = operador::EscolheArquivoParaAbrir(QStringLiteral("Base de dados"),
                                                    QStringLiteral("Banco de dados Firebird (*.fdb *.gdb);;Todos os arquivos (*)"));
        resultado = !arquivo.isEmpty();
    }

    if (!arquivo.isEmpty()) {
        // Written before any login attempt, so the location stays in the file even when every
        // password fails.
        GravaIni(QStringLiteral("Base de dados TEMBRO"), servidor + QLatin1Char(':') + arquivo, kGeral);
        // Closed before the parameters change, so that Connected() in tenta can only report an
        // attachment made with the new ones.
        SQLConnection1.Close();
        SQLConnection1.Server = servidor;
        SQLConnection1.Database = arquivo;
        SQLConnection1.User_Name = QStringLiteral("SYSDBA");
        // A failed Open is swallowed and shows only as Connected() being false, which lets the
        // next password be tried.
        const auto tenta = [this](const QString &senha) {
            SQLConnection1.Password = senha;
            try {
                SQLConnection1.Open();
            } catch (const std::exception &) {
            }
            return SQLConnection1.Connected();
        };
        // When this password works no login is stored: without a configured username,
        // CalculaCredenciais uses the same one for a database that is not hosted.
        bool conectado = tenta(implantacao::valor(implantacao::SenhaPadraoAdministrador));
        if (!conectado) {
            if (!SoNumeros(codigo))
                codigo = codigoDoArquivo(arquivo);
            conectado = tenta(implantacao::valor(implantacao::PrefixoSenhaDerivada) + codigo +
                              implantacao::valor(implantacao::SufixoSenhaDerivada));
            if (conectado) {
                // A username containing "tembro" makes CalculaCredenciais log in as SYSDBA and
                // rebuild the password around the stored code, so only the code is saved.
                GravaIni(QStringLiteral("username"), QStringLiteral("tembro"), kGeral);
                GravaIni(QStringLiteral("password"), codigo, kGeral);
            } else {
                const QString resposta = pergunta(QStringLiteral("Usuario@Senha"),
                                                  QStringLiteral("Entre com o usuario e a senha do banco de dados\r\n"
                                                                 "No formato \"Usuario@Senha\" ou apenas a senha do usuario SYSDBA"));
                // The first "@" splits the answer, so a password may hold one itself: "USER1@x@y"
                // is user USER1 with password "x@y". Without any, the user stays SYSDBA.
                const qsizetype arroba = resposta.indexOf(QLatin1Char('@'));
                if (arroba >= 0)
                    SQLConnection1.User_Name = resposta.left(arroba);
                const QString senha = arroba >= 0 ? resposta.mid(arroba + 1) : resposta;
                conectado = tenta(senha);
                if (conectado) {
                    GravaIni(QStringLiteral("username"), SQLConnection1.User_Name, kGeral);
                    // Stored scrambled when the start-up reads it back as scrambled; a short
                    // password is stored as typed, which the start-up reads as plain.
                    const QString embaralhada = Embaralha(QStringLiteral("C"), senha);
                    GravaIni(QStringLiteral("password"), SenhaEmbaralhadaLegivel(embaralhada) ? embaralhada : senha, kGeral);
                } else {
                    operador::MostraMensagem(QStringLiteral("Erro na conexao - Favor configurar o tembro.ini manualmente"));
                    resultado = false;
                }
            }
        }
        if (conectado) {
            if (!SoNumeros(codigo))
                codigo = codigoDoArquivo(arquivo);
            // The images location is derived, not asked for: "/d/tembro_042.fdb" becomes
            // "/d/tbimagens_042.fdb". A path without that name is left as it is.
            QString imagens = arquivo;
            imagens.replace(QStringLiteral("tembro_") + codigo + QStringLiteral(".fdb"),
                            QStringLiteral("tbimagens_") + codigo + QStringLiteral(".fdb"), Qt::CaseInsensitive);
            GravaIni(QStringLiteral("Base de dados IMG"), servidor + QLatin1Char(':') + imagens, kGeral);
        }
    }
    // Relative paths, such as the "formulario" folder of ExportaSQL2CSV, resolve against the
    // current folder, which a file dialog may have changed.
    QDir::setCurrent(locaisConfiguracao::pastaTrabalho());
    return resultado;
}
