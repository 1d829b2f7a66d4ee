#pragma once
// Per-computer settings: table CONFIGURACAO_CPU, cached in the data module's `config`,
// with the settings file and the caller's default as fallbacks.

#include "data/ConexaoBanco.h"
#include "data/ConfigCache.h"

#include <QString>

class TFDQueryLegado;

// This computer's workstation number (0: none, and the settings file is used alone).
extern int NumeroCPU;

// What a settings write needs of the data module: its write transaction, its statement
// buffer and its file log. The data module provides it.
class CaminhoDeEscrita {
public:
    virtual ~CaminhoDeEscrita() = default;
    virtual int IniciaTransacao(int Novo_Nivel_Log) = 0;
    virtual bool ExecutaSqlCommit(bool xSQL, bool XCommit, const QString &Formulario, int Cota) = 0;
    virtual TFDQueryLegado &BufferDeEscrita() = 0;
    virtual void Grava_LOG(const QString &Texto) = 0;
};

// The settings of this computer over one club connection and one cache.
class ConfiguracaoCPU {
public:
    ConfiguracaoCPU(ConexaoBanco &conexao, ConfigCache &cache, CaminhoDeEscrita &escrita)
        : conexao_(conexao), cache_(cache), escrita_(escrita)
    {
    }

    QString Le(const QString &chave, const QString &grupo, const QString &valorPadrao);
    // A write replaces whatever the key held: a text value clears an earlier number.
    void Grava(const QString &chave, const QString &valor, const QString &grupo, bool comoTexto);
    void GravaCodigo(const QString &chave, int codigo, const QString &grupo);

private:
    LinhaConfig &iniciaGravacao(const QString &grupo, const QString &chave);
    void enviaLinha(const LinhaConfig &linha, const QString &colunas, const QString &valores);

    ConexaoBanco &conexao_;
    ConfigCache &cache_;
    CaminhoDeEscrita &escrita_;
};

// The program's settings, through the data module's instance.
QString LeConfCPU(const QString &chave, const QString &grupo, const QString &valorPadrao);
void GravaConfCPU(const QString &chave, const QString &valor, const QString &grupo, bool comoTexto);
void GravaConfCPUCodigo(const QString &chave, int codigo, const QString &grupo);
QString IdentificacaoEstacao();
// The database location `nome` ("TEMBRO", "IMG") from the settings file only.
QString LeConfBaseDados(const QString &nome, const QString &prefixo);
// A database location that names no database: blank, or the installer's placeholder.
bool SemBancoConfigurado(const QString &stringBanco);
