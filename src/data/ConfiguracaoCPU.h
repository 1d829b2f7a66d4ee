#pragma once
// Per-computer settings: table CONFIGURACAO_CPU, cached in the data module's `config`,
// with the settings file and the caller's default as fallbacks.

#include <QString>

// This computer's workstation number (0: none, and the settings file is used alone).
extern int NumeroCPU;

QString LeConfCPU(const QString &chave, const QString &grupo, const QString &valorPadrao);
void GravaConfCPU(const QString &chave, const QString &valor, const QString &grupo, bool comoTexto);
void GravaConfCPUCodigo(const QString &chave, int codigo, const QString &grupo);
QString IdentificacaoEstacao();
// The database location `nome` ("TEMBRO", "IMG") from the settings file only.
QString LeConfBaseDados(const QString &nome, const QString &prefixo);
