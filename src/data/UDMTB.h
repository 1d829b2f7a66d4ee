#pragma once
// TDMTB: the support data module. Created to send one error report to the maker's support
// database and destroyed at once.

#include "data/ConexaoBanco.h"
#include "data/UDMLegadoD7.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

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
    // Runs a script on one of the support connections.
    bool ExecutaSqlScript_geral(QWidget *QuemChamou, const QStringList &Script_func, ConexaoBanco &conexao, bool MostraERRO);
    static int codigo_interno_cliente(int codigo) { return codigo; }

    ConexaoBanco SQLConnTB;
    ConexaoBanco SqlConnTB100;
    ConexaoBanco SqlConnCliente;
    QString Ultimo_Erro_Script;
    QString Log_Banco_TB;
    QString Log_Banco_100;
    int cliente_selecionado = 0;
    QPointer<QWidget> GuardaQuemChamou;

private:
    void configura(ConexaoBanco &conexao, const char *chaveBanco);
    void reporta(const QString &mensagem, bool mostra);
};

// The support module while a report is being sent.
extern TDMTB *DMTB;
