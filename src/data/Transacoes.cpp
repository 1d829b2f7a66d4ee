// The write path: one write transaction, one statement buffer, the audit trail in
// log_SISTEMA and the fatal handling of statement errors.

#include "data/UDM.h"

#include "data/ExecucaoComPainel.h"

#include "common/Aleatorio.h"
#include "common/CitaTexto.h"
#include "common/LiteraisSql.h"
#include "common/LogDebug.h"
#include "common/Programa.h"
#include "data/Operador.h"
#include "data/RegistrosEmBloco.h"
#include "data/UDMTB.h"
#include "fb/Error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <optional>
#include <utility>

namespace {

void salvaLinhas(const QString &nome, const QStringList &linhas)
{
    QFile arquivo(QDir::current().filePath(nome));
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        arquivo.write(linhas.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Sends a report to the support database. A report that cannot be delivered is told to the
// operator after the original error, never instead of it.
void enviaRelatorio(const QString &texto)
{
    try {
        TDMTB suporte;
        suporte.EnviaErroQuintavera(texto);
    } catch (const std::exception &erro) {
        operador::MostraErro(erro);
    }
}

// One row of the audit table: a failure (with its error text and the whole program path) or
// a success (the path cut to 30 characters). `log` decides the transaction: failures go
// through the connection's own, so they outlive the rollback of the write; successes go
// with the write itself, together before its commit (RegistrosEmBloco), which spares them a
// transaction each; they are written again on the connection's own when the write is rolled
// back, and one by one here when their block could not take them.
void gravaLogSistema(TFDQueryLegado &log, int codUsuario, const QString &caminho, const QString &ip, const QString &instrucao,
                     const std::optional<QString> &erro, const QString &formulario)
{
    const QString texto =
        erro ? QStringLiteral("insert into log_SISTEMA (transacao, CodUsuario,  Programa, IP, Instrucao, DescricaoErro, "
                              "LOG_ERRO, Formulario) values (0,?,?,?,?,?,'T',?)")
             : QStringLiteral("insert into log_SISTEMA (transacao, CodUsuario,  Programa, IP, Instrucao, LOG_ERRO, Formulario) "
                              "values (0 ,?,?,?,?,'F',?)");
    // The success rows' query keeps its text from row to row: setting it again would parse it anew.
    if (log.commandtext() != texto)
        log.setCommandtext(texto);
    int p = 0;
    log.Params(p++).AsInteger(codUsuario);
    log.Params(p++).AsString(erro ? caminho : caminho.left(30));
    log.Params(p++).AsString(ip);
    log.Params(p++).AsString(instrucao);
    if (erro)
        log.Params(p++).AsString(*erro);
    log.Params(p++).AsString(formulario);
    log.ExecSQL();
}

QString textoDoErro(const std::exception &erro)
{
    if (const auto *fbErro = dynamic_cast<const fb::Error *>(&erro))
        return fbErro->message();
    return QString::fromUtf8(erro.what());
}

} // namespace

const QString TDM::kMensagemSemConexao =
    QStringLiteral("A conexão com o banco de dados foi perdida. Nada foi gravado; quando o servidor voltar a responder, "
                   "confira a fila e repita a operação.");

const QString TDM::kMensagemOperacoesDesfeitas =
    QStringLiteral("Não foi possível aplicar as modificações no Banco de dados.\r\nOperações foram desfeitas.");

const QString TDM::kMensagemConflito =
    QStringLiteral("Outra estação alterou estes dados ao mesmo tempo. Nada foi gravado; confira a fila e repita a operação.");

void TDM::anotaFalha(FalhaEscrita falha, const QString &texto)
{
    UltimaFalhaEscrita = falha;
    TextoUltimaFalhaEscrita = texto;
}

bool TDM::ConsultaNaEscrita(const QString &sql, const QString &Formulario)
{
    SQL.setCommandtext(sql);
    return ExecutaSemRegistro(Formulario);
}

bool TDM::ExecutaSemRegistro(const QString &Formulario)
{
    leituraDaEscrita_ = true;
    const bool executou = ExecutaSqlCommit(true, false, Formulario, 0);
    leituraDaEscrita_ = false;
    return executou;
}

void TDM::EscreveRegistrosDesfeitos(const QString &caminho, const QString *instrucaoFalha, const QString *textoFalha,
                                    const QString &formularioFalha)
{
    const QList<RegistroDoGrupo> registros = std::exchange(registrosDoGrupo_, {});
    if (registros.isEmpty() && !instrucaoFalha)
        return;
    TFDQueryLegado log(&SQLConnection1.Conexao());
    for (const RegistroDoGrupo &r : registros)
        gravaLogSistema(log, CodUsuario, caminho, IP_Capturado, r.instrucao, std::nullopt, r.formulario);
    if (instrucaoFalha)
        gravaLogSistema(log, CodUsuario, caminho, IP_Capturado, *instrucaoFalha, *textoFalha, formularioFalha);
}

void TDM::EscreveRegistrosDoGrupo()
{
    fb::Connection &conexao = SQLConnection1.Conexao();
    QList<registrosEmBloco::Linha> linhas;
    QList<qsizetype> posicoes; // of each row in registrosDoGrupo_
    for (qsizetype i = 0; i < registrosDoGrupo_.size(); ++i) {
        const RegistroDoGrupo &r = registrosDoGrupo_[i];
        if (r.geracao != conexao.generation())
            continue;
        linhas.append({r.codUsuario, r.programa, r.ip, r.instrucao, r.formulario});
        posicoes.append(i);
    }
    if (linhas.isEmpty())
        return;
    const auto perdida = [](const std::exception &erro) {
        const auto *fbErro = dynamic_cast<const fb::Error *>(&erro);
        return fbErro && fbErro->isConnectionLost();
    };
    QList<qsizetype> naoGravadas;
    bool semConexao = false;
    for (const registrosEmBloco::Bloco &bloco : registrosEmBloco::Divide(linhas, conexao.charset())) {
        if (semConexao)
            break;
        try {
            // The query keeps its text while the blocks repeat: setting it again would parse it anew.
            if (LogSucesso.commandtext() != bloco.texto)
                LogSucesso.setCommandtext(bloco.texto);
            registrosEmBloco::Vincula(LogSucesso, linhas, bloco);
            LogSucesso.ExecSQL();
            continue;
        } catch (const std::exception &erro) {
            semConexao = perdida(erro);
            if (semConexao)
                break;
        }
        // A block fails whole; its rows are tried one by one, so that a row its own insert
        // would have written is not lost for another's fault.
        for (qsizetype i = bloco.primeira; i < bloco.primeira + bloco.quantas; ++i) {
            const registrosEmBloco::Linha &l = linhas[i];
            try {
                gravaLogSistema(LogSucesso, l.codUsuario, l.programa, l.ip, l.instrucao, std::nullopt, l.formulario);
            } catch (const std::exception &erro) {
                semConexao = perdida(erro);
                if (semConexao)
                    break;
                naoGravadas.prepend(posicoes[i]);
            }
        }
    }
    // A success row that could not be written is not written again when the commit fails.
    for (const qsizetype i : naoGravadas)
        registrosDoGrupo_.removeAt(i);
}

void TDM::RegistraGrupoDesfeito()
{
    try {
        EscreveRegistrosDesfeitos(programa::caminhoCompleto());
    } catch (const std::exception &) {
        // Support loses the trace of an attempt; the operation's own outcome stands.
    }
}

void TDM::DesfazTransacao()
{
    FDTransaction1->abandon();
    RegistraGrupoDesfeito();
    SQL.setCommandtext(QString());
    Nivel_Log = Nivel_log_inicial;
}

int TDM::IniciaTransacao(int Novo_Nivel_Log)
{
    Nivel_Log = Novo_Nivel_Log;
    if (FDTransaction1->active()) {
        if (!SQL.commandtext().isEmpty()) {
            operador::MostraMensagem(QStringLiteral("Erro de consistência."));
            salvaLinhas(QStringLiteral("ultimo_sql_executado.sql"), SQL.SQL);
            enviaRelatorio(QStringLiteral("Erro transacao estava aberta (realizado rollback)"));
        }
        FDTransaction1->rollback();
        RegistraGrupoDesfeito();
    }
    registrosDoGrupo_.clear();
    SQL.setCommandtext(QString());
    ConflitoNaEscrita = false;
    ConexaoPerdidaNaEscrita = false;
    anotaFalha(FalhaEscrita::Nenhuma, QString());
    FDTransaction1->setAccess(fb::Transaction::Access::ReadWrite);
    try {
        // The attach, the start and a reconnection between them all wait for the server: one
        // watched call, where the window keeps painting, within the answer limit.
        fb::Connection &conexao = SQLConnection1.Conexao();
        const auto inicia = [&] {
            SQLConnection1.Open();
            try {
                FDTransaction1->start();
            } catch (const fb::Error &erro) {
                // The start of a transaction loses nothing when repeated on a new connection.
                if (!erro.isConnectionLost() || !conexao.recover(erro))
                    throw;
                FDTransaction1->start();
            }
        };
        if (conexao.wasAttached())
            execucaoComPainel::vigiada(conexao, inicia);
        else
            inicia();
    } catch (const fb::Error &erro) {
        if (!erro.isConnectionLost())
            throw;
        // The server did not come back within the reconnection budget: the group does
        // nothing, and the operator hears it once.
        ConexaoPerdidaNaEscrita = true;
        anotaFalha(FalhaEscrita::SemConexao, erro.message());
        operador::MostraMensagem(kMensagemSemConexao);
    }
    return 0;
}

bool TDM::ExecutaSqlCommit(bool xSQL, bool XCommit, const QString &Formulario, int Cota)
{
    Q_UNUSED(Cota);
    // Once a statement error has asked the program to end, the rest of the group finds no
    // transaction: it does nothing and reports failure.
    // Either way the statement's logged text is spent with it, so that it never stands for a
    // later statement.
    if (operador::TerminoSolicitado()) {
        InstrucaoDoLog.clear();
        return false;
    }
    // A conflict or a lost connection already ended the group: its later statements and its
    // commit do nothing.
    if (ConflitoNaEscrita || ConexaoPerdidaNaEscrita) {
        InstrucaoDoLog.clear();
        return false;
    }

    bool resultado = true;
    bool registraSucesso = true;
    fb::Transaction &escrita = *FDTransaction1;
    const QString caminho = programa::caminhoCompleto();

    if (xSQL) {
        const QString instrucao = InstrucaoDoLog.isEmpty() ? SQL.commandtext() : InstrucaoDoLog;
        InstrucaoDoLog.clear();
        if (ModoDebug)
            salvaLinhas(QStringLiteral("debugsql.sql"), SQL.SQL);
        static const QRegularExpression selecao(QStringLiteral("^SELECT"));
        const QString maiusculo = instrucao.toUpper();
        try {
            if (selecao.match(maiusculo.trimmed()).hasMatch() || maiusculo.contains(QLatin1String("RETURNING")))
                SQL.Open();
            else
                SQL.ExecSQL();
        } catch (const std::exception &erro) {
            const QString texto = textoDoErro(erro);
            escrita.abandon();
            const auto *fbErro = dynamic_cast<const fb::Error *>(&erro);
            if (fbErro && fbErro->isConflict()) {
                // Another station's change stood in the way: ordinary on a shared database, not
                // a failure of the program. The group is undone and the caller decides.
                ConflitoNaEscrita = true;
                anotaFalha(FalhaEscrita::Conflito, texto);
                RegistraGrupoDesfeito();
                Nivel_Log = Nivel_log_inicial;
                if (ConflitosTratadosPeloChamador <= 0)
                    operador::MostraMensagem(kMensagemConflito);
                return false;
            }
            if (fbErro && fbErro->isConnectionLost()) {
                // The server went away with the group half done: the server drops the
                // transaction, so nothing of it is written. Not a fault of the program: it
                // goes on, and reconnects at its next statement.
                ConexaoPerdidaNaEscrita = true;
                anotaFalha(FalhaEscrita::SemConexao, texto);
                operador::MostraMensagem(kMensagemSemConexao);
                if (Nivel_Log == 1 || Nivel_Log == 9) {
                    try {
                        // Through a new connection, when the server is there again.
                        EscreveRegistrosDesfeitos(caminho, &instrucao, &texto, Formulario);
                    } catch (const std::exception &) {
                        // No server to write it to: the message above is all there is.
                    }
                }
                registrosDoGrupo_.clear();
                Nivel_Log = Nivel_log_inicial;
                return false;
            }
            anotaFalha(FalhaEscrita::Instrucao, texto);
            operador::Informacao(QStringLiteral("Erro ao executar SQL\r") + CitaTextoExterno(texto, kLimiteCitacaoErro));
            if (Nivel_Log == 1 || Nivel_Log == 9) {
                try {
                    EscreveRegistrosDesfeitos(caminho, &instrucao, &texto, Formulario);
                } catch (const std::exception &) {
                    QStringList linhas = SQL.SQL;
                    linhas.append(instrucao);
                    salvaLinhas(QStringLiteral("erro_sql_") + relogio::agora().toString(QStringLiteral("yyyyMMddHHmmss")) +
                                    QStringLiteral(".txt"),
                                linhas);
                }
            }
            if (operador::Confirma(QStringLiteral("Deseja enviar este erro diretamente para a Quinta Vera?")))
                enviaRelatorio(QStringLiteral("ErroSQL -> ") + instrucao + QStringLiteral("\r\n") + texto);
            registrosDoGrupo_.clear();
            Nivel_Log = Nivel_log_inicial;
            operador::SolicitaTermino();
            resultado = false;
            registraSucesso = false;
        }
        // Its success row waits for the commit, which writes the group's rows together.
        if (Nivel_Log == 9 && registraSucesso && !leituraDaEscrita_)
            registrosDoGrupo_.append(
                {instrucao, Formulario, CodUsuario, caminho.left(30), IP_Capturado, SQLConnection1.Conexao().generation()});
    }

    if (XCommit) {
        if (resultado) {
            // A success row that cannot be written is not worth stopping for.
            EscreveRegistrosDoGrupo();
            try {
                execucaoComPainel::vigiada(SQLConnection1.Conexao(), [&] { escrita.commit(); });
                registrosDoGrupo_.clear();
            } catch (const std::exception &erro) {
                escrita.abandon();
                RegistraGrupoDesfeito();
                anotaFalha(FalhaEscrita::Commit, textoDoErro(erro));
                operador::MensagemSistema(2, QStringLiteral("Erro ao executar COMMIT\r") + CitaTextoExterno(textoDoErro(erro), kLimiteCitacaoErro));
                enviaRelatorio(QStringLiteral("Erro ao executar commit"));
                resultado = false;
            }
        } else {
            operador::MostraMensagem(kMensagemOperacoesDesfeitas);
            escrita.abandon();
            RegistraGrupoDesfeito();
        }
        Nivel_Log = Nivel_log_inicial;
    }
    return resultado;
}
