// Finding or registering this computer's workstation number.

#include "data/UDM.h"

#include "common/ConfiguracaoIni.h"
#include "common/LiteraisSql.h"
#include "data/ConfiguracaoCPU.h"
#include "data/Operador.h"

namespace {

// Stores the identification in chave, the column RegistraEstacao searches first, so a later start
// finds this row again. The caller sets NumeroCPU itself.
void insereRegistro(TDM &dm, int numero)
{
    dm.IniciaTransacao(0);
    dm.SQL.setCommandtext(QStringLiteral("INSERT INTO CONFIGURACAO_CPU (CPU, GRUPO, CHAVE,  Descricao, DATAHORA) values ( ") +
                          SqlInteiro(numero, true, false) + SqlTexto(QStringLiteral("nome_cpu"), 0, true, false) +
                          SqlTexto(dm.IdentificacaoEstacaoTrabalho, 0, true, false) +
                          SqlTexto(NomeComputador(), 0, true, false) + QStringLiteral("current_timestamp )"));
    dm.ExecutaSqlCommit(true, true, QString(), 0);
}

} // namespace

// Tries three sources in order: a row already carrying this computer's identification, the number
// kept in the ini, then a new number above the highest in the table. Returns false only when
// several rows hold the ini number, and then leaves NumeroCPU as it was.
bool TDM::RegistraEstacao()
{
    quni.Close();
    // Should several rows carry the same identification, the ordering makes the lowest cpu win.
    quni.setCommandtext(QStringLiteral("select first 1 cpu from CONFIGURACAO_CPU  where grupo = 'nome_cpu' and chave = ") +
                        SqlAspas(IdentificacaoEstacaoTrabalho) + QStringLiteral(" order by cpu "));
    quni.Open();
    if (!quni.IsEmpty()) {
        NumeroCPU = quni.Fields(0).AsInteger();
        quni.Close();
        return true;
    }
    quni.Close();

    const QString nsu = LeIni(QStringLiteral("Identificacao NSU"), QStringLiteral("geral"), NADATB);
    // Digits past the integer range are no claim: toInt would give 0, the "no workstation"
    // number, and register this computer under it.
    bool cabe = false;
    const int numero = SoNumeros(nsu) ? nsu.toInt(&cabe) : 0;
    // An ini value that is empty or not a number also leaves cabe false and falls through to the
    // new number below.
    if (cabe) {
        quni.setCommandtext(QStringLiteral("select id from CONFIGURACAO_CPU  where grupo = 'nome_cpu' and cpu = ") +
                            QString::number(numero));
        quni.Open();
        const int linhas = quni.RecordCount();
        // The id matters only when exactly one row matches; the branches below go by linhas.
        const int id = linhas == 1 ? quni.Fields(0).AsInteger() : 0;
        quni.Close();
        if (linhas > 1) {
            operador::MostraMensagem(QStringLiteral("Erro de identificação do computador. Identificação: ") + QString::number(numero) +
                                     QStringLiteral(" existente no tembro.ini, está em duplicidade."));
            MarcaSemBancoUtilizavel();
            FechaJanelaMensagem();
            return false;
        }
        if (linhas == 0) {
            insereRegistro(*this, numero);
        } else {
            // The number already has its row, so this computer takes it over by replacing chave,
            // and the number stays the same.
            IniciaTransacao(0);
            SQL.setCommandtext(QStringLiteral("update CONFIGURACAO_CPU set  chave = ") + SqlAspas(IdentificacaoEstacaoTrabalho) +
                               QStringLiteral(",") + QStringLiteral(" datahora = current_timestamp ") +
                               QStringLiteral(", descricao = ") + SqlAspas(NomeComputador()) +
                               QStringLiteral(" where id = ") + QString::number(id));
            ExecutaSqlCommit(true, true, QString(), 0);
        }
        NumeroCPU = numero;
        ApagaChaveIni(QStringLiteral("Identificacao NSU"), QStringLiteral("geral"));
        return true;
    }

    // The maximum runs over all groups, not just 'nome_cpu', and gaps are not refilled: 1, 2 and 5
    // give 6, an empty table gives 1.
    quni.setCommandtext(QStringLiteral("select coalesce(max(cpu), 0) + 1 from configuracao_cpu"));
    quni.Open();
    NumeroCPU = quni.Fields(0).AsInteger();
    quni.Close();
    insereRegistro(*this, NumeroCPU);
    return true;
}
