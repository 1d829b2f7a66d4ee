/*
 * Talks to the support databases: it files an error report as a row in MENSAGENS, looks up a
 * customer's tax number and runs SQL scripts. The constructor configures three connections from
 * the deployment settings, and each task then passes its work as a lambda to a connection's
 * Executa. When a connection is lost, the recovery handlers note the time and ask for a
 * repetition, so such a lambda must be able to run again from its start. DMTB points to the
 * current instance.
 */
#include "data/UDMTB.h"

#include "common/Aleatorio.h"
#include "common/Implantacao.h"
#include "common/LiteraisSql.h"
#include "common/TextoValores.h"
#include "data/AjudantesDados.h"
#include "data/BibliotecaCliente.h"
#include "data/Operador.h"
#include "data/UDM.h"
#include "fb/Error.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"

TDMTB *DMTB = nullptr;

TDMTB::TDMTB(QObject *parent) : QObject(parent)
{
    // The newest instance becomes the global one.
    DMTB = this;
    configura(SQLConnTB, implantacao::SuporteBaseProgramas);
    configura(SqlConnTB100, implantacao::SuporteBaseMembros);
    configura(SqlConnCliente, implantacao::SuporteBaseCliente);
    // Statements and scripts of the support module wait behind the database layer's dialog.
    for (ConexaoBanco *conexao : {&SQLConnTB, &SqlConnTB100, &SqlConnCliente})
        conexao->Espera = operador::ExecutaComEspera;
    // The handlers capture this, and the connections are members, so they do not outlive it.
    // SqlConnCliente gets no handler here.
    SQLConnTB.OnRecover = [this](ConexaoBanco &c, const fb::Error &e, AcaoRecuperacao &a) { SQLConnTBRecover(c, e, a); };
    SqlConnTB100.OnRecover = [this](ConexaoBanco &c, const fb::Error &e, AcaoRecuperacao &a) { SqlConnTB100Recover(c, e, a); };
    try {
        // Only this connection is tried here; the other two are just configured.
        SQLConnTB.Open();
    } catch (const std::exception &) {
        // Ignored: the report's own statement will say what is wrong.
    }
}

TDMTB::~TDMTB()
{
    // A later instance may have taken the pointer over, and then it must stay.
    if (DMTB == this)
        DMTB = nullptr;
}

void TDMTB::configura(ConexaoBanco &conexao, const char *chaveBanco)
{
    conexao.DefineBiblioteca(fb::ClientLibrary::load(ArquivoBibliotecaCliente(QStringLiteral("fbclient30.dll"))));
    // Closed first, so that the settings below are not changed on an open connection.
    conexao.Close();
    conexao.Database = implantacao::valor(chaveBanco);
    conexao.User_Name = implantacao::valor(implantacao::SuporteUsuario);
    conexao.Password = implantacao::valor(implantacao::SuporteSenha);
    conexao.Server = implantacao::valor(implantacao::SuporteServidor);
    conexao.RoleName = QStringLiteral("ROLE_ADM");
    conexao.DriverID = QStringLiteral("FB30");
}

void TDMTB::EnviaErroQuintavera(const QString &Descricao)
{
    // Without the main module, or with its QryPadrao closed, the report is filed under CODCLIENTE
    // 0.
    const int clube = DM && DM->QryPadrao.Active() ? CodigoDoClube() : 0;
    // The values are written into the text in column order, so the two lists must change together:
    // CODUSUARIO receives 0 and CodUsuario goes into OPERADOR. SqlAspas turns the two texts into
    // quoted literals.
    const QString comando =
        QStringLiteral("INSERT INTO MENSAGENS (CODCLIENTE, RECEBIDO, ID_CLIENTE,  CODUSUARIO, EMISSAO, ENTREGA_TB, OPERADOR, "
                       "tipo, DESTINATARIO, CONTEUDO, tipousuario, atualizacao) VALUES ( ") +
        QString::number(clube) + QLatin1Char(',') + QStringLiteral(" current_timestamp, 0, 0,") +
        QStringLiteral(" current_timestamp, current_timestamp,") + QString::number(CodUsuario) + QStringLiteral(", 9, ") +
        SqlAspas(implantacao::valor(implantacao::SuporteDestinatario)) + QLatin1Char(',') + SqlAspas(Descricao) +
        QStringLiteral(",0, current_timestamp)");
    // The query is created inside the lambda, so a repetition starts with a fresh one, while the
    // text built above stays the same.
    SQLConnTB.Executa([&] {
        TFDQueryLegado SqlTB(&SQLConnTB.Conexao());
        SqlTB.setCommandtext(comando);
        SqlTB.ExecSQL();
    });
    SQLConnTB.Close();
}

QString TDMTB::CNPJCliente_TB(int codcliente, bool mascara)
{
    QString cic;
    SqlConnTB100.Executa([&] {
        TFDQueryLegado consulta(&SqlConnTB100.Conexao());
        // cotaalfa is compared as text padded with zeros to six digits: customer 123 is looked up
        // as '000123'.
        consulta.setCommandtext(QStringLiteral("select first 1 cic from ass001 where cotaalfa = ") +
                                SqlAspas(QStringLiteral("%1").arg(codcliente, 6, 10, QLatin1Char('0'))));
        consulta.Open();
        // Copied out before the query closes. No matching row gives an empty string, and a
        // repetition overwrites what an earlier try left.
        cic = consulta.IsEmpty() ? QString() : consulta.Fields(0).AsString();
        consulta.Close();
    });
    return mascara ? cic : LimpaPontuacao(cic);
}

namespace {

QString ultimaTentativa()
{
    return QStringLiteral("Última tentativa recuperação de conexão: ") +
           relogio::agora().toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
}

} // namespace

void TDMTB::SQLConnTBRecover(ConexaoBanco &, const fb::Error &, AcaoRecuperacao &AAction)
{
    // Overwritten at each recovery, so only the time of the latest one remains.
    Log_Banco_TB = ultimaTentativa();
    AAction = AcaoRecuperacao::Repete;
}

void TDMTB::SqlConnTB100Recover(ConexaoBanco &, const fb::Error &, AcaoRecuperacao &AAction)
{
    Log_Banco_100 = ultimaTentativa();
    AAction = AcaoRecuperacao::Repete;
}

void TDMTB::reporta(const QString &mensagem, bool mostra)
{
    // A message that is shown is not stored, so Ultimo_Erro_Script stays empty after a failure
    // reported with MostraERRO.
    if (mostra)
        operador::MensagemSistema(0, mensagem);
    else
        Ultimo_Erro_Script = mensagem;
}

bool TDMTB::ExecutaSqlScript_geral(QObject *QuemChamou, const QStringList &Script_func, ExecutorScript &FDSCript, bool MostraERRO)
{
    Ultimo_Erro_Script.clear();
    // A blank script returns false with no message, before the panel is opened.
    if (Script_func.join(QLatin1Char('\n')).trimmed().isEmpty())
        return false;
    if (QuemChamou) {
        operador::MostraPainel(QuemChamou, QStringLiteral("Aguarde, ..............."));
        // Held in a QPointer, which turns null if the caller is destroyed while the script runs;
        // the panel call at the end is then skipped.
        GuardaQuemChamou = QuemChamou;
    }
    bool resultado = false;
    // The runner belongs to FDSCript and is reused between calls, so it is loaded here and cleared
    // after the run, whether it succeeded or failed.
    FDSCript.Runner.setScript(Script_func.join(QLatin1Char('\n')));
    // Only the split and the terminators are checked before the run: a statement may use what
    // an earlier one creates, so preparing them all first would refuse sound scripts.
    if (!FDSCript.Runner.validateAll()) {
        reporta(QStringLiteral("Erro na validação dos comandos para execução da rotina."), MostraERRO);
    } else {
        try {
            // A repetition after a lost connection starts at the first statement not committed.
            FDSCript.Conexao.Executa([&] { FDSCript.Runner.executeAll(FDSCript.Conexao.Conexao()); });
            resultado = true;
        } catch (const fb::Error &) {
            // False does not mean that nothing was written: the runner commits every 5000
            // commands, so a script failing at command 7000 keeps its first 5000.
            reporta(QStringLiteral("Erro ao realizar o registro no banco de dados. Erro SQL"), MostraERRO);
        }
    }
    FDSCript.Runner.clear();
    if (GuardaQuemChamou)
        operador::FechaPainel(GuardaQuemChamou);
    GuardaQuemChamou = nullptr;
    return resultado;
}
