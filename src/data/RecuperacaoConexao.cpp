// Connection recovery of the data module: both connections ask the same handler, which
// allows a bounded number of attempts between two connections of the main database and
// keeps a line about the last one.

#include "data/UDM.h"

#include "common/Aleatorio.h"
#include "data/Operador.h"

void TDM::LigaRecuperacao()
{
    for (ConexaoBanco *conexao : {&SQLConnection1, &SQLConnIMG})
        conexao->OnRecover = [this](ConexaoBanco &c, const fb::Error &e, AcaoRecuperacao &a) { SQLConnIMGRecover(c, e, a); };
    SQLConnection1.AfterConnect = [this](ConexaoBanco &) { SQLConnection1AfterConnect(); };
}

void TDM::SQLConnIMGRecover(ConexaoBanco &conexao, const fb::Error &erro, AcaoRecuperacao &acao)
{
    Q_UNUSED(erro);
    // The program is ending: no attempt on a server that may not answer holds it up.
    if (operador::TerminoSolicitado()) {
        acao = AcaoRecuperacao::FechaEAborta;
        return;
    }
    if (Tentativas_reconexao < 0) {
        acao = AcaoRecuperacao::Repete;
    } else {
        ++Conta_tentativas;
        acao = Conta_tentativas > Tentativas_reconexao ? AcaoRecuperacao::FechaEAborta : AcaoRecuperacao::Repete;
    }
    Log_Banco = QStringLiteral("Tentativa de conexão ") + QString::number(Conta_tentativas) + QStringLiteral(" :  ") +
                conexao.Database + QStringLiteral("\r\n") +
                relogio::agora().toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
    // Only the start-up window shows it; afterwards the line is just kept.
    if (operador::TemPainel(FormMensagem))
        operador::AtualizaPainel(FormMensagem, Log_Banco);
}

void TDM::SQLConnection1AfterConnect()
{
    Conta_tentativas = 0;
}

void TDM::SQLConnection1Login()
{
    // The user name and password are already in the connection's parameters: no log-in dialog.
}
