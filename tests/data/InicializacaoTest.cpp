// The data module's start-up against real databases.

#include "common/ArquivoIni.h"
#include "common/LiteraisSql.h"
#include "common/LogDebug.h"
#include "common/Sistema.h"
#include "data/Operador.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Starts the data module on real databases and checks what it leaves behind: the settings loaded,
// the messages shown, the workstation number taken and whether the program was asked to end. Tests
// prepare the settings file, and where needed rows of the club database, before calling inicia,
// because the start reads both. Two outcomes are kept apart: without a usable database the program
// may stay up after a notice, or it may also be told to terminate. This helper gives the
// computer's identity, so that planted rows match the key the start registers.
QString identidade() { return IdentificacaoComputador(QStringLiteral("C"), operador::MostraMensagem); }

} // namespace

TEST(Inicializacao, StartsOnTheClubDatabaseAndLoadsTheConfiguration)
{
    ModuloDados m;
    m.configuraPadrao();
    // Rows of this computer (registered as number 1): program group in any letter case and
    // 'tb_caixa'; rows of another computer or group are not loaded.
    {
        // The rows go in over a direct connection before the module exists, so the start finds
        // them as if left by an earlier run.
        TFDQueryLegado q(&m.clubeDireto());
        q.setCommandtext(QStringLiteral("insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, DESCRICAO) values (1, 'nome_cpu', '%1', 'x')")
                             .arg(identidade()));
        q.ExecSQL();
    }
    for (const char *sql : {
             "insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, DESCRICAO) values (1, 'FILAEVENTOS', 'Cor', 'azul')",
             "insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, CODIGO) values (1, 'tb_caixa', 'Caixa', 3)",
             "insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, DESCRICAO) values (1, 'outro', 'Nao', 'x')",
             "insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, DESCRICAO) values (2, 'filaeventos', 'Nao', 'y')"}) {
        TFDQueryLegado q(&m.clubeDireto());
        q.setCommandtext(QString::fromLatin1(sql));
        q.ExecSQL();
    }
    TDM &dm = m.inicia();
    // If the start fails, the texts of the dialogs it raised are printed, which usually name the
    // cause.
    ASSERT_TRUE(dm.Configuracoes_realizadas) << m.dialogos.textos().join('|').toStdString();
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(dm.SQLConnection1.Connected());
    EXPECT_TRUE(dm.ExisteIMG());
    EXPECT_FALSE(dm.SQLConnIMG.Connected()); // probed, then left for the photo store
    EXPECT_EQ(dm.QryPadrao.FieldByName(QStringLiteral("CodigodoClube")).AsInteger(), 1);
    // The library's name carries the version held in the settings file: 30 here, checked at the
    // end of this test, and 25 in the last test.
    EXPECT_EQ(dm.BibliotecaEscolhida, QStringLiteral("fbclient30.dll"));
    EXPECT_EQ(NumeroCPU, 1);
    EXPECT_TRUE(dm.FormMensagem.isNull());
    EXPECT_TRUE(m.dialogos.pedidos.isEmpty());

    QStringList carregadas;
    // valor() gives text for both kinds of row: 'azul' comes from DESCRICAO and 3 from CODIGO.
    for (const LinhaConfig &l : dm.config.Linhas())
        carregadas << l.grupo + QLatin1Char('/') + l.chave + QLatin1Char('=') + l.valor();
    EXPECT_TRUE(carregadas.contains(QStringLiteral("FILAEVENTOS/Cor=azul")));
    EXPECT_TRUE(carregadas.contains(QStringLiteral("tb_caixa/Caixa=3")));
    // Both unwanted rows have the key 'Nao', one ruled out by its group and the other by its CPU
    // number, so a single search covers the two.
    EXPECT_FALSE(carregadas.join(',').contains(QStringLiteral("Nao")));

    // Only the first four panel messages have a fixed order here. The ones naming each loaded key
    // are looked for anywhere in the list.
    EXPECT_EQ(m.painel.mid(0, 4),
              QStringList({"Aguarde, carregando banco de dados principal ...", "Aguarde, carregando banco de dados de Imagens ...",
                           "Aguarde, carregando Configurações locais ...", "Armazenando informações locais ..."}));
    EXPECT_TRUE(m.painel.contains(QStringLiteral("Cor ...")));
    EXPECT_TRUE(m.painel.contains(QStringLiteral("Caixa ...")));

    // Registered, with the defaults of the deferred load stored in the program's group.
    const fb::ResultSet registro = m.consultaClube(QStringLiteral(
        "select cpu, chave from CONFIGURACAO_CPU where grupo = 'nome_cpu'"));
    // Exactly one row: a computer that is already registered must not be registered again.
    ASSERT_EQ(registro.rows.size(), 1u);
    EXPECT_EQ(registro.rows[0][1].toString(), identidade());
    EXPECT_EQ(dm.RelatoriosPDF, QStringLiteral("SIM"));
    EXPECT_EQ(dm.PortaConexaoTCP, 8090);
    const fb::ResultSet porta = m.consultaClube(QStringLiteral(
        "select grupo, codigo from CONFIGURACAO_CPU where chave = 'Porta Conexao TCP' and cpu = 1"));
    ASSERT_EQ(porta.rows.size(), 1u);
    // The new row carries the program's own spelling of the group, although the planted one was in
    // capitals.
    EXPECT_EQ(porta.rows[0][0].toString(), QStringLiteral("FilaEventos"));
    EXPECT_EQ(porta.rows[0][1].toInt(), 8090);
    EXPECT_EQ(ArquivoIni(m.programa.ini()).le(QStringLiteral("geral"), QStringLiteral("Tempo para desconectar")), QStringLiteral("290"));
    EXPECT_EQ(ArquivoIni(m.programa.ini()).le(QStringLiteral("geral"), QStringLiteral("Versao Firebird")), QStringLiteral("30"));
}

TEST(Inicializacao, AnUnusableSettingsFileGivesErrobdAndSaysWhichFileLacksWhat)
{
    // A null array stands for no file and an empty one for a file of zero bytes, and the two must
    // give different messages. The binary case passes its length explicitly because a plain
    // constructor would stop at the first zero byte.
    const struct {
        const char *nome;
        QByteArray conteudo; // null: no file at all
        const char *falta;   // what the message says of the file
    } casos[] = {
        {"sem arquivo", QByteArray(), "não foi encontrado"},
        {"vazio", QByteArray(""), "está vazio"},
        {"só brancos", QByteArray(" \r\n\r\n"), "está vazio"},
        {"binário", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00[geral]\x00\xff", 20), "não é um arquivo de texto"},
        {"sem seção", QByteArray("Base de dados TEMBRO=/dados/clube.fdb\r\n"), "não tem a seção [FilaEventos] nem a seção [geral]"},
        {"sem a chave", QByteArray("[geral]\r\nBase de dados IMG=/dados/img.fdb\r\n"),
         "não tem a chave \"Base de dados TEMBRO\" com o banco de dados (procurada nas seções [FilaEventos] e [geral])"},
        {"chave em branco", QByteArray("[FilaEventos]\r\nBase de dados TEMBRO=   \r\n"), "não tem a chave \"Base de dados TEMBRO\""},
        {"marcador", QByteArray("[geral]\r\nBase de dados TEMBRO=TEMBRO_000.GDB\r\n"), "indica o banco \"TEMBRO_000.GDB\""},
    };
    for (const auto &c : casos) {
        // A new module for each case keeps dialogs and settings of one case out of the next.
        ModuloDados m;
        // Tests for null, not for empty: the 'vazio' case still has to write its file, or it would
        // be reported as not found instead of empty.
        if (!c.conteudo.isNull())
            m.programa.escreveIni(c.conteudo);
        TDM &dm = m.inicia();
        EXPECT_TRUE(dm.SemBancoUtilizavel()) << c.nome;
        // Unusable settings do not end the program. The user gets one warning, and the start stops
        // with the panel gone and the timer idle.
        EXPECT_FALSE(aplicacao::terminoSolicitado()) << c.nome;
        EXPECT_FALSE(dm.Configuracoes_realizadas);
        EXPECT_TRUE(dm.FormMensagem.isNull());
        EXPECT_FALSE(dm.Timer1.isActive());
        ASSERT_EQ(m.dialogos.pedidos.size(), 1) << c.nome;
        const QString texto = m.dialogos.pedidos[0].texto;
        EXPECT_EQ(m.dialogos.pedidos[0].tipo, dialogos::Tipo::Aviso) << c.nome;
        // The message must join the file's full path and the fault. The fault is decoded as UTF-8
        // because it is a plain char literal with accents; for the last cases it is only the
        // beginning of the sentence.
        EXPECT_TRUE(texto.contains(QStringLiteral("O arquivo de configurações ") + m.programa.ini() + QLatin1Char(' ') +
                                   QString::fromUtf8(c.falta)))
            << c.nome << ": " << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("na chave \"Base de dados TEMBRO\""))) << c.nome;
    }
}

TEST(Inicializacao, CompanyChoiceOffersTheConfiguredCompaniesWithGaps)
{
    ModuloDados m;
    // Company 1 points at a path that does not exist and is offered all the same, so the list is
    // built without connecting. Company 2 is absent, and the search must go on past the gap to
    // reach 3.
    m.configura(QStringLiteral("[geral]\r\n#CONF1#Base de dados TEMBRO=/nao/existe/um.fdb\r\n#CONF1#=Clube Um\r\n"
                               "#CONF3#Base de dados TEMBRO={clube}\r\n#CONF3#Base de dados IMG={imagens}\r\n"));
    // The answer to the choice is set beforehand, since inicia asks for it while it runs.
    m.empresaEscolhida = 3;
    TDM &dm = m.inicia();
    ASSERT_EQ(m.empresasOferecidas.size(), 2);
    EXPECT_EQ(m.empresasOferecidas[0].codigo, 1);
    EXPECT_EQ(m.empresasOferecidas[0].texto, QStringLiteral("Clube Um"));
    EXPECT_EQ(m.empresasOferecidas[1].codigo, 3);
    // The file has no name line for company 3, so its database path is offered as the text.
    EXPECT_EQ(m.empresasOferecidas[1].texto, m.clube.database);
    EXPECT_EQ(dm.PrefixoEmpresa, QStringLiteral("#CONF3#"));
    EXPECT_TRUE(dm.Configuracoes_realizadas);
    EXPECT_TRUE(dm.ExisteIMG());
}

TEST(Inicializacao, CancelledCompanyChoiceEndsTheProgram)
{
    ModuloDados m;
    m.configura(QStringLiteral("[geral]\r\n#CONF1#Base de dados TEMBRO={clube}\r\n#CONF2#Base de dados TEMBRO={clube}\r\n"));
    // Stands for a cancelled choice. Both companies point at a good database, so the missing
    // connection can only come from the cancellation.
    m.empresaEscolhida = -1;
    TDM &dm = m.inicia();
    EXPECT_TRUE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(dm.SemBancoUtilizavel());
    EXPECT_EQ(dm.clausulawhere, QStringLiteral("ERROBD")); // still written for other readers
    EXPECT_FALSE(dm.SQLConnection1.Connected());
    EXPECT_TRUE(dm.FormMensagem.isNull());
}

TEST(Inicializacao, CompaniesNeedTheFirstOne)
{
    // Without company 1 there is no choice, and without the plain key no database.
    ModuloDados m;
    m.configura(QStringLiteral("[geral]\r\n#CONF2#Base de dados TEMBRO={clube}\r\n"));
    TDM &dm = m.inicia();
    EXPECT_TRUE(m.empresasOferecidas.isEmpty());
    EXPECT_TRUE(dm.SemBancoUtilizavel());
    // Unlike a cancelled choice, a file without a usable database key leaves the program running.
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST(Inicializacao, RefusedConnectionIsToldAndEndsTheProgram)
{
    ModuloDados m;
    m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO=/nao/existe/clube.fdb\r\n"));
    TDM &dm = m.inicia();
    EXPECT_EQ(m.dialogos.textos(), QStringList{QStringLiteral("\rNão foi possível conectar ao banco de dados: \r/nao/existe/clube.fdb")});
    // A path that is present but refused does end the program, whereas a missing or blank key only
    // brings a warning.
    EXPECT_TRUE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(dm.SemBancoUtilizavel());
    EXPECT_TRUE(dm.FormMensagem.isNull());
    EXPECT_FALSE(dm.Timer1.isActive());
    // The file was written without this key and must still lack it: a refused start stores no
    // default there, while the completed start of the first test leaves 290.
    EXPECT_EQ(ArquivoIni(m.programa.ini()).le(QStringLiteral("geral"), QStringLiteral("Tempo para desconectar")), QString());
}

// Adds nothing to its base; it gives the tests below a suite of their own that runs once per
// backend, with GetParam passed on to ModuloDados.
class InicializacaoEmCadaBanco : public testing_support::DatabaseTest {};

TEST_P(InicializacaoEmCadaBanco, AHugeDatabasePathIsQuotedInABoundedPiece)
{
    // A path the engine or the server is asked for and refuses, and one of ten million
    // characters: the message names the start of each, never the whole.
    for (const qsizetype tamanho : {qsizetype(20'000), qsizetype(10'000'000)}) {
        SCOPED_TRACE(tamanho);
        ModuloDados m(GetParam());
        // Extends the real database's path, so it lies in a valid place but names a file that is
        // not there. With 20,000 added characters the message must still stay below 1000.
        const QString caminho = m.clube.database + QStringLiteral("_") + QString(tamanho, QLatin1Char('x'));
        m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO=") + caminho + QStringLiteral("\r\n"));
        TDM &dm = m.inicia();
        EXPECT_TRUE(aplicacao::terminoSolicitado());
        EXPECT_TRUE(dm.SemBancoUtilizavel());
        // Stops the test before the index below when no dialog was raised.
        ASSERT_EQ(m.dialogos.pedidos.size(), 1);
        const QString texto = m.dialogos.pedidos[0].texto;
        EXPECT_LT(texto.size(), 1000);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("\rNão foi possível conectar ao banco de dados: \r") + caminho.left(200)))
            << texto.left(300).toStdString();
        // U+2026, the ellipsis, shows the user that the path was cut.
        EXPECT_TRUE(texto.contains(QChar(0x2026)));
    }
}

// Without this line the parameterised test would have no instance to run.
INSTANTIATE_FOR_BACKENDS(InicializacaoEmCadaBanco);

TEST(Inicializacao, DebugModeWarnsAndTraces)
{
    ModuloDados m;
    m.configuraPadrao();
    const QString antes = QDir::currentPath();
    // The log is expected in the program's folder, so the working directory points there during
    // the start. It is put back right afterwards, because it belongs to the whole process and
    // later tests share it.
    QDir::setCurrent(m.programa.pasta.path());
    // The first argument is the program's name; 'debug' as the second switches the mode on.
    TDM &dm = m.inicia({QStringLiteral("FilaEventos"), QStringLiteral("debug")});
    QDir::setCurrent(antes);
    EXPECT_TRUE(dm.Configuracoes_realizadas);
    EXPECT_EQ(m.dialogos.textos(),
              QStringList({"\rEsta versão é exclusiva para encontrar falhas no sistema. Só execute-a se solicitado por um técnico da Quintavera.",
                           "\rvai conectar", "\rAbriu a qryPadrao"}));
    QFile log(m.programa.pasta.file(QStringLiteral("logdebug.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Conectou ao banco de dados\n")));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Abriu a qry Padrao\n")));
    // A global that outlives the module: left set, it would put later tests of the same process in
    // debug mode.
    ModoDebug = false;
}

// A bad path for the images database is not told to the user and does not stop the start, whereas
// the same fault in the club database ends the program.
TEST(Inicializacao, MissingImagesDatabaseLeavesPhotosOff)
{
    ModuloDados m;
    m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG=/nao/existe/img.fdb\r\n"));
    TDM &dm = m.inicia();
    EXPECT_TRUE(dm.Configuracoes_realizadas);
    EXPECT_FALSE(dm.ExisteIMG());
    EXPECT_TRUE(m.dialogos.pedidos.isEmpty());
}

TEST(Inicializacao, WorkstationNumberRegistration)
{
    struct Caso {
        const char *nome;
        QStringList linhas; // CONFIGURACAO_CPU rows before the start ({id} = this computer's identity)
        // The number claimed in the settings file under 'Identificacao NSU'; when empty, the line
        // is left out.
        QString nsu;
        int numero;         // expected NumeroCPU, or 0 for the duplicate error
        // Whether the claim is gone from the settings file afterwards, which happens when it was
        // honoured.
        bool nsuApagado;
    };
    // Numbers in use count in any group: rows 4 and 9 give 10, though 9 is not a 'nome_cpu' row.
    // An existing registration beats a claim, so 6 wins over 7. A claim of 05 reads as 5.
    // 2147483648 is one more than a 32-bit int holds, so it is ignored and the next number after 3
    // is taken, which is 4.
    const Caso casos[] = {
        {"empty table gives number 1", {}, QString(), 1, false},
        {"next number after the highest", {"(4, 'nome_cpu', 'OUTRO', 'x')", "(9, 'FilaEventos', 'k', 'v')"}, QString(), 10, false},
        {"registered computer keeps its number", {"(6, 'nome_cpu', '{id}', 'x')"}, QStringLiteral("7"), 6, false},
        {"claimed number not in use is registered", {}, QStringLiteral("7"), 7, true},
        {"claimed number in use takes the row over", {"(5, 'nome_cpu', 'ANTIGO', 'x')"}, QStringLiteral("5"), 5, true},
        {"claimed number twice in the table is refused", {"(5, 'nome_cpu', 'A', 'x')", "(5, 'nome_cpu', 'B', 'y')"},
         QStringLiteral("5"), 0, false},
        {"claimed number with a leading zero twice in the table is refused by its number",
         {"(5, 'nome_cpu', 'A', 'x')", "(5, 'nome_cpu', 'B', 'y')"}, QStringLiteral("05"), 0, false},
        {"claim that is not a number is ignored", {}, QStringLiteral("5a"), 1, false},
        // Digits beyond an integer would otherwise claim workstation 0, the "no workstation" number.
        {"claim just past the integer range is ignored", {"(3, 'nome_cpu', 'OUTRO', 'x')"}, QStringLiteral("2147483648"), 4, false},
        {"claim of many digits is ignored", {}, QStringLiteral("99999999999999999999"), 1, false},
    };
    for (const Caso &c : casos) {
        ModuloDados m;
        m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\n") +
                    (c.nsu.isEmpty() ? QString() : QStringLiteral("Identificacao NSU=") + c.nsu + QStringLiteral("\r\n")));
        // Each row is taken as a copy because the placeholder is replaced in it and the table of
        // cases is const.
        for (QString linha : c.linhas) {
            linha.replace(QStringLiteral("{id}"), identidade());
            TFDQueryLegado q(&m.clubeDireto());
            q.setCommandtext(QStringLiteral("insert into CONFIGURACAO_CPU (CPU, GRUPO, CHAVE, DESCRICAO) values ") + linha);
            q.ExecSQL();
        }
        TDM &dm = m.inicia();
        const QString nsuDepois = ArquivoIni(m.programa.ini()).le(QStringLiteral("geral"), QStringLiteral("Identificacao NSU"));
        if (c.numero == 0) {
            // The message shows the claim as a number, so both 5 and 05 give the same text.
            EXPECT_EQ(m.dialogos.textos(),
                      QStringList{QStringLiteral("Erro de identificação do computador. Identificação: 5 existente no tembro.ini, está em duplicidade.")})
                << c.nome;
            EXPECT_TRUE(dm.SemBancoUtilizavel()) << c.nome;
            EXPECT_FALSE(dm.Timer1.isActive());
            EXPECT_FALSE(dm.Configuracoes_realizadas);
            EXPECT_TRUE(dm.FormMensagem.isNull());
            // A refused claim stays in the file as it was written, leading zero included.
            EXPECT_EQ(nsuDepois, c.nsu) << c.nome;
            continue;
        }
        EXPECT_TRUE(dm.Configuracoes_realizadas) << c.nome;
        EXPECT_EQ(NumeroCPU, c.numero) << c.nome;
        // An honoured claim is removed, since the table now holds the number. One that was
        // ignored, or lost to an existing registration, stays untouched.
        EXPECT_EQ(nsuDepois, c.nsuApagado ? QString() : c.nsu) << c.nome;
        // Searches by number and identity together, so taking over row 5 must have replaced its
        // key 'ANTIGO' with this computer's.
        const fb::ResultSet r = m.consultaClube(QStringLiteral(
            "select count(*) from CONFIGURACAO_CPU where grupo = 'nome_cpu' and cpu = %1 and chave = '%2'").arg(c.numero).arg(identidade()));
        EXPECT_EQ(r.rows[0][0].toInt(), 1) << c.nome;
        const fb::ResultSet nome = m.consultaClube(QStringLiteral(
            "select cast(descricao as varchar(300)) from CONFIGURACAO_CPU where grupo = 'nome_cpu' and cpu = %1").arg(c.numero));
        // In the takeover case this shows that the old description 'x' gave way to the computer's
        // name.
        if (c.linhas.isEmpty() || c.nsuApagado) {
            EXPECT_EQ(nome.rows.at(0)[0].toString(), NomeComputador()) << c.nome;
        }
    }
}

TEST(Inicializacao, OtherClientLibraryIsFetchedFirst)
{
    ModuloDados m;
    // The database entry is good, so the failure below comes from the client library alone.
    m.configura(QStringLiteral("[geral]\r\nVersao Firebird=25\r\nBase de dados TEMBRO={clube}\r\n"));
    // The download points at the local machine, so the fetch is expected to fail without leaving
    // it.
    implantacao::define(implantacao::EnderecoArquivos, QStringLiteral("https://127.0.0.1:9"));
    implantacao::define(implantacao::Sha256Cliente25, QString(64, QLatin1Char('0')));
    TDM &dm = m.inicia();
    EXPECT_EQ(dm.BibliotecaEscolhida, QStringLiteral("fbclient25.dll"));
    // Two dialogs in order: the notice that a driver has to be downloaded, then the failure, which
    // names the library.
    ASSERT_EQ(m.dialogos.pedidos.size(), 2);
    EXPECT_EQ(m.dialogos.pedidos[0].texto,
              QStringLiteral("É necessário baixar o driver para acesso ao Banco de dados\r\nO sistema irá tentar baixar o arquivo "
                             "através da Internet. Caso o problema persista, entre em contato com o Suporte da Quinta Vera."));
    EXPECT_TRUE(m.dialogos.pedidos[1].texto.contains(QStringLiteral("fbclient25.dll"))) << m.dialogos.pedidos[1].texto.toStdString();
    // Without its client library the program cannot reach the database, so a failed download ends
    // it.
    EXPECT_TRUE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(dm.SemBancoUtilizavel());
}
