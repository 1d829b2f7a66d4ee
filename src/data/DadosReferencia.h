#pragma once
// Reference tables kept in memory, contact entries, the duplicated-voucher check and the CSV export of q2.

#include "data/UDMLegadoD7.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A file the export could not create or write.
class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// The service buttons of the front desk. The ordinal of a button is written into
// CONTATOS.funcao_adicional and read back by the club's other programs, so the order below is
// the stored value: append new buttons at the end and never reorder or remove one.
enum TbtnAtendimento : int {
    func_Nenhuma = 0,
    func_Validade_do_exame_medico_APTO = 1,
};

// Parallel lists of one reference table, each indexed from 0 in the order of its query.
struct ListasCategorias {
    QStringList Codigo, Descricao, LiberadoCobranca;
};
struct ListasBancos {
    QStringList Codigo, Nome, Banco, NumeroConvenio, Agencia, ContaCorrente, Carteira, TarifaBoleto,
        EmiteBoletoCompleto;
};
struct ListasParentescos {
    QStringList Codigo, Descricao, LimitePorSocio;
};
struct ListasProdutos {
    QStringList Codigo, Descricao, PVenda, DisponivelVenda;
};

// Filled by the loaders. A load writes from index 0 over what is there and grows a list
// only past its end: rows of an earlier, longer load stay at the tail.
extern ListasCategorias CategoriasSocio;
extern ListasCategorias CategoriasNaoSocio;
extern ListasBancos Bancos;
extern ListasParentescos Parentescos;
extern ListasProdutos Produtos;
// The code of the bank marked as default ('T' in padrao; the last such bank in name order),
// else of the first bank by name; -1 before a load and when there are no banks.
extern int BancoPadrao;
// Appended to the categories' statement before its ordering; empty in this program.
extern QString FiltroCategorias;

// The in-memory supplier table: codes and names (in the 8-bit code page, at most 40 characters).
struct LinhaFornecedor {
    int CODIGO = 0;
    QString FORNECEDOR;
};
class TabelaFornecedores {
public:
    static constexpr int TamanhoFornecedor = 40;
    // Creates the table empty.
    void Cria() { Linhas.clear(); }
    void Acrescenta(int codigo, const QString &fornecedor);
    std::vector<LinhaFornecedor> Linhas;
};
extern TabelaFornecedores qFornecedores;

// Loaders of the reference tables (the data module DM must be connected).
void Carrega_Categorias();
void Carrega_Bancos();
void Carrega_Parentescos();
void Carrega_Produtos();
void Carrega_Fornecedores();

// Adds the contact of a service button inside the caller's open write transaction, without
// committing. Always returns false: callers take nothing from it.
bool Executa_sql_contatos(TbtnAtendimento tipo_contato, const QString &cota, const QString &associado,
                          int usuario_destino_tarefa, int codigo_taxa, int Valor1);
// Adds a contact; with Inicia_Transacao it runs in a transaction of its own and commits it,
// otherwise it joins the caller's open one. CodCobranca -1 leaves funcao_adicional null.
void Gera_Contato(bool Inicia_Transacao, int Cota, const QString &Situacao, const QString &Observacao, int CodCobranca);
// Deletes the local deposit vouchers ("LOCAL...DEP...") that are duplicated, then warns when
// any voucher number is still duplicated; QRY is left open on the duplicates.
void Valida_boleto_Cobranca(TFDQueryLegado &QRY);
// Writes the open result of DM->q2, from its current row to the end, to "formulario/" +
// NomeArquivo as CSV (Windows-1252, CRLF), then opens the document of the same name with the
// extension ".doc". Throws ErroArquivo when the file cannot be written.
void ExportaSQL2CSV(const QString &NomeArquivo);
