#pragma once
// A club database with one location and its members, the data module started on it without a
// window, and another station on its own attachment: the ground of the queue operations' tests.

#include "support/DatabaseTest.h"
#include "support/ModuloDados.h" // also aplicacao::terminoSolicitado, which the tests check
#include "support/OutraEstacao.h"

#include <QThread>
#include <memory>
#include <thread>

namespace testing_support {

// The club database under a queue operation's test, read and written straight (as another
// station would), beside the data module `m` the test starts.
class ClubeDireto : public DatabaseTest {
protected:
    void executa(const QString &sql)
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(sql);
        q.ExecSQL();
    }
    int conta(const QString &sql) { return m->consultaClube(sql).rows[0][0].toInt(); }
    QString texto(const QString &sql) { return m->consultaClube(sql).rows[0][0].toString(); }
    // A waiting entry written straight into the table.
    int entrada(int evento, int matricula, const QString &equipe, const QString &categoria = QStringLiteral("DUPLA"))
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria) "
                                        "values (?, ?, ?, current_date, 0, ?, ?) returning codigo"));
        q.Params(0).AsInteger(evento);
        q.Params(1).AsInteger(matricula);
        q.Params(2).AsString(QStringLiteral("SÓCIO %1").arg(matricula));
        q.Params(3).AsString(equipe);
        q.Params(4).AsString(categoria);
        q.Open();
        return q.Fields(0).AsInteger();
    }

    std::unique_ptr<ModuloDados> m;
};

// Location 10 with members 1001..1020; a write waits one second for a row another station
// holds.
class ClubeDeFila : public ClubeDireto {
protected:
    void SetUp() override
    {
        ClubeDireto::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>(GetParam());
        m->configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\nEspera bloqueio=1\r\n"));
        executa(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (10, 'Tênis', 'T')"));
        for (int i = 1; i <= 20; ++i)
            executa(QStringLiteral("insert into ass001 (numerodacota, nomedotitular, ativo) values (%1, 'SÓCIO %1', 'T')").arg(1000 + i));
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        m->dialogos.pedidos.clear();
    }

    // The statements the audit trail shows as done, oldest first, that start with `inicio`.
    QStringList auditadas(const QString &inicio)
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(QStringLiteral("select cast(Instrucao as varchar(1000)) from log_SISTEMA where LOG_ERRO = 'F' and "
                                        "cast(Instrucao as varchar(1000)) starting with ? order by ID"));
        q.Params(0).AsString(inicio);
        q.Open();
        QStringList instrucoes;
        for (; !q.Eof(); q.Next())
            instrucoes << q.Fields(0).AsString();
        return instrucoes;
    }

    TDM *dm = nullptr;
};

} // namespace testing_support
