#pragma once
// TDMTB: the support data module. Created to send one error report to the maker's support
// database and destroyed at once.

#include "data/ConexaoBanco.h"
#include "data/UDMLegadoD7.h"
#include "fb/ScriptRunner.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

// One of the support module's script runners: the connection it runs on and its options.
struct ExecutorScript {
    // Commits every 5000 commands: a script of up to 5000 statements is all or nothing.
    explicit ExecutorScript(ConexaoBanco &conexao) : Conexao(conexao) { Runner.setCommitEvery(5000); }
    ConexaoBanco &Conexao;
    fb::ScriptRunner Runner;
};

class TDMTB : public QObject {
    Q_OBJECT
public:
    // Configures the three support connections and tries the first one (its failure is
    // ignored here; a report then fails when it runs).
    explicit TDMTB(QObject *parent = nullptr);
    ~TDMTB() override;

    // Writes one report row into MENSAGENS and disconnects.
    void EnviaErroQuintavera(const QString &Descricao);
    // The customer's tax number from the member database (with its punctuation when `mascara`).
    QString CNPJCliente_TB(int codcliente, bool mascara);
    // Runs a script with one of the runners below, as one unit of work; false when it was
    // refused or failed (the message shown, or kept in Ultimo_Erro_Script).
    bool ExecutaSqlScript_geral(QObject *QuemChamou, const QStringList &Script_func, ExecutorScript &FDSCript, bool MostraERRO);
    static int codigo_interno_cliente(int codigo) { return codigo; }
    // Recovery of SQLConnTB and SqlConnTB100: note the time in Log_Banco_TB / Log_Banco_100
    // and retry (ConexaoBanco bounds the repetitions).
    void SQLConnTBRecover(ConexaoBanco &ASender, const fb::Error &AException, AcaoRecuperacao &AAction);
    void SqlConnTB100Recover(ConexaoBanco &ASender, const fb::Error &AException, AcaoRecuperacao &AAction);

    ConexaoBanco SQLConnTB;
    ConexaoBanco SqlConnTB100;
    ConexaoBanco SqlConnCliente;
    ExecutorScript FDScriptTB{SQLConnTB};
    ExecutorScript FDScriptTB100{SqlConnTB100};
    ExecutorScript FDScriptcLIENTE{SqlConnCliente};
    QString Ultimo_Erro_Script;
    QString Log_Banco_TB;
    QString Log_Banco_100;
    int cliente_selecionado = 0;
    QPointer<QObject> GuardaQuemChamou;

private:
    void configura(ConexaoBanco &conexao, const char *chaveBanco);
    void reporta(const QString &mensagem, bool mostra);
};

// The support module while a report is being sent.
extern TDMTB *DMTB;
