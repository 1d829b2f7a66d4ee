// The draw beside other stations' removals, and its record: the positions it gives, the record
// it writes and the queue always agree, and the record is bookkeeping, not audit rows.

#include "data/HistoricoSorteios.h"
#include "data/fila/SorteioFila.h"
#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ClubeDeFila.h"
#include "support/UsuarioOperador.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace {

const QString kFormulario = QStringLiteral("FrmFilaEventos");
const QString kSorteioDesfeito =
    QStringLiteral("Não foi possível aplicar as modificações no Banco de dados.\r\nOperações foram desfeitas.");

// Another station removing waiting entries on its own attachment, each in a transaction of its
// own run again after a conflict, as the board's removal does. It keeps the position each entry
// held at the moment it was deleted, so that a check can tell a removal made after the draw
// (the drawn position) from one made before it (0).
class EstacaoQueRemove {
public:
    explicit EstacaoQueRemove(const fb::ConnectionParams &clube) { conexao_.attach(clube); }

    // Safe to call from a thread of its own.
    void remove(int codigo)
    {
        try {
            for (int tentativa = 0; tentativa < 50; ++tentativa) {
                fb::Transaction t(conexao_);
                t.setLockTimeout(10);
                t.start();
                try {
                    fb::Statement s(conexao_, t);
                    s.prepare(QStringLiteral("delete from cadastrados where codigo = ? and PAGO = 'F' returning sorteio"));
                    s.setParameter(0, codigo);
                    const fb::ResultSet r = s.execute(t);
                    const bool apagou = s.rowsAffected() == 1 && !r.rows.empty();
                    const int sorteio = apagou ? r.rows[0][0].toInt() : 0;
                    t.commit();
                    if (apagou) {
                        std::lock_guard trava(mutex_);
                        removidas_.insert(codigo, sorteio);
                    }
                    return;
                } catch (const fb::Error &erro) {
                    if (!erro.isConflict())
                        throw;
                    t.rollback();
                }
            }
            anota(QStringLiteral("entry %1 was never removed: conflicts every time").arg(codigo));
        } catch (const std::exception &erro) {
            anota(QString::fromUtf8(erro.what()));
        }
    }
    QHash<int, int> removidas() const
    {
        std::lock_guard trava(mutex_);
        return removidas_;
    }
    QStringList erros() const
    {
        std::lock_guard trava(mutex_);
        return erros_;
    }

private:
    void anota(const QString &erro)
    {
        std::lock_guard trava(mutex_);
        erros_ << erro;
    }

    fb::Connection conexao_;
    mutable std::mutex mutex_;
    QHash<int, int> removidas_; // codigo -> sorteio when deleted
    QStringList erros_;
};

class SorteioFila : public testing_support::ClubeDeFila {
protected:
    // Entries of five teams of mixed sizes whose members entered apart: the i-th entry is of
    // team (i - 1) % 5 + 1.
    QList<int> entradas(int evento, int quantas)
    {
        QList<int> codigos;
        for (int i = 1; i <= quantas; ++i) {
            const QString equipe = QString::number((i - 1) % 5 + 1);
            codigos << entrada(evento, 1000 + i, equipe);
            equipes_.insert(codigos.last(), equipe);
        }
        return codigos;
    }
    int auditadasComSucesso() { return conta(QStringLiteral("select count(*) from log_SISTEMA where LOG_ERRO = 'F'")); }

    // The draw's record, its positions and the queue agree: a recorded entry still in the queue
    // holds the recorded position; one that is gone was removed after the draw, holding that
    // position when it went; the positions are 1..N once each, a team's entries one after the
    // other in entry order; no entry holds a position the record does not give it. Without a
    // record nothing of the location is numbered.
    void confereSorteio(int evento, const QHash<int, int> &removidas)
    {
        SCOPED_TRACE(QStringLiteral("location %1").arg(evento).toStdString());
        const fb::ResultSet sorteios =
            m->consultaClube(QStringLiteral("select CODIGO from SORTEIOS where EVENTO = %1").arg(evento));
        const fb::ResultSet fila =
            m->consultaClube(QStringLiteral("select codigo, sorteio from cadastrados where evento = %1").arg(evento));
        QHash<int, int> naFila;
        for (const auto &linha : fila.rows)
            naFila.insert(linha[0].toInt(), linha[1].toInt());
        if (sorteios.rows.empty()) {
            for (auto it = naFila.cbegin(); it != naFila.cend(); ++it)
                EXPECT_EQ(it.value(), 0) << "entry " << it.key() << " numbered without a record";
            return;
        }
        ASSERT_EQ(sorteios.rows.size(), 1u);
        const fb::ResultSet ordem = m->consultaClube(
            QStringLiteral("select INSCRICAO, POSICAO from SORTEIOS_ORDEM where SORTEIO = %1").arg(sorteios.rows[0][0].toInt()));
        QSet<int> posicoes;
        QSet<int> gravadas;
        QMap<QString, QMap<int, int>> porEquipe; // team -> entry code -> position
        for (const auto &linha : ordem.rows) {
            const int codigo = linha[0].toInt(), posicao = linha[1].toInt();
            porEquipe[equipes_.value(codigo)].insert(codigo, posicao);
            posicoes.insert(posicao);
            gravadas.insert(codigo);
            if (naFila.contains(codigo)) {
                EXPECT_EQ(naFila.value(codigo), posicao) << "entry " << codigo;
            } else if (removidas.contains(codigo)) {
                EXPECT_EQ(removidas.value(codigo), posicao) << "entry " << codigo << " recorded, but removed before the draw";
            } else {
                ADD_FAILURE() << "entry " << codigo << " recorded, but never in the queue";
            }
        }
        for (auto equipe = porEquipe.cbegin(); equipe != porEquipe.cend(); ++equipe) {
            const QList<int> seguidas = equipe.value().values(); // in entry (code) order
            for (int k = 1; k < seguidas.size(); ++k)
                EXPECT_EQ(seguidas[k], seguidas[k - 1] + 1) << "team " << equipe.key().toStdString() << " apart";
        }
        EXPECT_EQ(posicoes.size(), ordem.rows.size()) << "a position given twice";
        for (int p = 1; p <= static_cast<int>(ordem.rows.size()); ++p)
            EXPECT_TRUE(posicoes.contains(p)) << "position " << p << " missing";
        for (auto it = naFila.cbegin(); it != naFila.cend(); ++it) {
            EXPECT_TRUE(it.value() == 0 || gravadas.contains(it.key()))
                << "entry " << it.key() << " numbered " << it.value() << " off the record";
        }
    }

    QHash<int, QString> equipes_; // entry code -> team, of the entries made by entradas()
};

// Runs `aoLer` once, when the draw has read the rows it numbers and before it writes them.
void depoisDaLeitura(TDM &dm, std::function<void()> aoLer)
{
    dm.SQL.AfterScroll = [aoLer = std::move(aoLer), feito = false](TFDQueryLegado &q) mutable {
        if (!feito && q.commandtext().startsWith(QLatin1String("select Codigo, Equipe, Nome from cadastrados"))) {
            feito = true;
            aoLer();
        }
    };
}

} // namespace

TEST_P(SorteioFila, TheRecordIsBookkeepingBesideTheDrawNotAuditRowsAndAnEmptyLocationRecordsNothing)
{
    executa(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (11, 'Vazio', 'T')"));
    entradas(10, 12);
    struct Caso {
        const char *nome;
        int evento;
        int auditadas; // the reset, then one update per entry
        int sorteios;
        int ordem;
    };
    for (const Caso caso : {Caso{"12 entries", 10, 13, 1, 12}, Caso{"no entries", 11, 1, 0, 0}}) {
        SCOPED_TRACE(caso.nome);
        const int antes = auditadasComSucesso();
        QVector<int> sorteados;
        EXPECT_TRUE(sorteioFila::Sorteia(*dm, caso.evento, sorteados, kFormulario).gravado());
        EXPECT_EQ(auditadasComSucesso() - antes, caso.auditadas);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SORTEIOS where EVENTO = %1").arg(caso.evento)), caso.sorteios);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SORTEIOS_ORDEM o join SORTEIOS s on s.CODIGO = o.SORTEIO "
                                       "where s.EVENTO = %1").arg(caso.evento)),
                  caso.ordem);
        confereSorteio(caso.evento, {});
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA where upper(cast(Instrucao as varchar(1000))) like '%SORTEIOS%'")), 0);
    EXPECT_TRUE(m->dialogos.textos().isEmpty());
}

TEST_P(SorteioFila, ARemovalOnceTheDrawHasReadItsRowsComesAfterTheDraw)
{
    const QList<int> codigos = entradas(10, 12);
    const int alvo = codigos[5];
    EstacaoQueRemove outra(m->clube);
    std::thread remocao;
    std::atomic<bool> removeu{false};
    depoisDaLeitura(*dm, [&] {
        remocao = std::thread([&] {
            outra.remove(alvo);
            removeu = true;
        });
        // Time for a removal that nothing holds back to commit before the draw writes.
        for (int i = 0; i < 50 && !removeu; ++i)
            QThread::msleep(10);
    });
    QVector<int> sorteados;
    const DesfechoFila d = sorteioFila::Sorteia(*dm, 10, sorteados, kFormulario);
    dm->SQL.AfterScroll = nullptr;
    ASSERT_TRUE(remocao.joinable());
    remocao.join();

    EXPECT_TRUE(outra.erros().isEmpty()) << outra.erros().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.gravado());
    ASSERT_TRUE(outra.removidas().contains(alvo));
    EXPECT_GT(outra.removidas().value(alvo), 0) << "removed before the draw, yet numbered by it";
    confereSorteio(10, outra.removidas());
    EXPECT_TRUE(m->dialogos.textos().isEmpty());
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_P(SorteioFila, AnUpdateThatTouchesNoRowUndoesTheWholeDrawAndTellsTheOperator)
{
    const QList<int> codigos = entradas(10, 12);
    // The row goes inside the draw's own transaction, where no lock keeps it: the position
    // written for it lands nowhere.
    depoisDaLeitura(*dm, [&] {
        fb::Statement s(dm->SQLConnection1.Conexao(), *dm->FDTransaction1);
        s.prepare(QStringLiteral("delete from cadastrados where codigo = %1").arg(codigos[3]));
        s.execute(*dm->FDTransaction1);
    });
    QVector<int> sorteados;
    const DesfechoFila d = sorteioFila::Sorteia(*dm, 10, sorteados, kFormulario);
    dm->SQL.AfterScroll = nullptr;

    EXPECT_EQ(d.estado, DesfechoEscrita::Falha);
    EXPECT_EQ(m->dialogos.textos(), QStringList{kSorteioDesfeito});
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SORTEIOS")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = 10")), 12);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = 10 and sorteio <> 0")), 0);
    EXPECT_FALSE(sorteioFila::JaSorteado(*dm, 10));
}

TEST_P(SorteioFila, DrawsBesideRemovalsAtEveryMomentAlwaysAgreeWithTheQueue)
{
    // Each round draws a location of its own while another station removes a few of its
    // entries, starting a random fraction of a few milliseconds after the draw has read its
    // rows (or once it is over, when it never got that far). Which statements come first varies
    // from run to run; the agreement must hold for every interleaving, and a draw ends recorded
    // or in a conflict, never anything else.
    constexpr int kRodadas = 15;
    std::mt19937 aleatorio(20261216);
    EstacaoQueRemove outra(m->clube);
    int gravados = 0;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(rodada).toStdString());
        const int evento = 100 + rodada;
        executa(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (%1, 'Rodada', 'T')").arg(evento));
        QList<int> codigos = entradas(evento, 12);
        std::shuffle(codigos.begin(), codigos.end(), aleatorio);
        const QList<int> alvos = codigos.mid(0, 4);
        const auto atraso = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(aleatorio));
        std::atomic<bool> vai{false};
        depoisDaLeitura(*dm, [&vai] { vai = true; });
        std::thread remocao([&outra, &vai, alvos, atraso] {
            while (!vai)
                std::this_thread::yield();
            std::this_thread::sleep_for(atraso);
            for (const int codigo : alvos)
                outra.remove(codigo);
        });
        QVector<int> sorteados;
        const DesfechoFila d = sorteioFila::Sorteia(*dm, evento, sorteados, kFormulario);
        dm->SQL.AfterScroll = nullptr;
        vai = true;
        remocao.join();
        EXPECT_TRUE(d.estado == DesfechoEscrita::Gravado || d.estado == DesfechoEscrita::Conflito) << int(d.estado);
        gravados += d.gravado() ? 1 : 0;
        confereSorteio(evento, outra.removidas());
    }
    EXPECT_TRUE(outra.erros().isEmpty()) << outra.erros().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(gravados, 0);
    EXPECT_TRUE(m->dialogos.textos().isEmpty());
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_P(SorteioFila, TheHistoryNamesEntriesRemovedAfterTheDrawAndAnOlderDatabaseGetsTheNameColumn)
{
    struct Caso {
        const char *nome;
        bool antigo;       // SORTEIOS_ORDEM made before the names were kept
        bool outroUsuario; // connected as a user who may not alter it
        bool guardaNome;   // the record keeps the names
    };
    for (const Caso caso : {Caso{"this program's database", false, false, true}, Caso{"older, opened by its owner", true, false, true},
                            Caso{"older, opened by a user who may not alter it", true, true, false}}) {
        SCOPED_TRACE(caso.nome);
        if (caso.antigo) {
            m.reset();
            m = std::make_unique<testing_support::ModuloDados>(GetParam());
            QString ini = QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\n");
            if (caso.outroUsuario) {
                // The embedded engine takes the name as given; the private test server needs the user.
                if (GetParam() == testing_support::Backend::Server)
                    executa(QStringLiteral("create or alter user BALCAO password 'Balcao7' using plugin Srp"));
                // A club's operator: may read and write every table, not change them.
                fb::Connection imagens;
                imagens.attach(m->imagens);
                for (fb::Connection *c : {&m->clubeDireto(), &imagens})
                    testing_support::concedeUsoA(*c, QStringLiteral("BALCAO"));
                ini += QStringLiteral("username=BALCAO\r\npassword=Balcao7\r\n");
            }
            m->configura(ini);
            executa(QStringLiteral("alter table SORTEIOS_ORDEM drop NOME"));
            executa(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (10, 'Tênis', 'T')"));
            for (int i = 1; i <= 4; ++i)
                executa(QStringLiteral("insert into ass001 (numerodacota, nomedotitular, ativo) values (%1, 'SÓCIO %1', 'T')").arg(1000 + i));
            dm = &m->inicia();
            ASSERT_TRUE(dm->Configuracoes_realizadas);
            m->dialogos.pedidos.clear();
        }
        EXPECT_EQ(conta(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = 'SORTEIOS_ORDEM' "
                                       "and rdb$field_name = 'NOME'")),
                  caso.guardaNome ? 1 : 0);
        const QList<int> codigos = entradas(10, 4);
        QVector<int> sorteados;
        ASSERT_TRUE(sorteioFila::Sorteia(*dm, 10, sorteados, kFormulario).gravado());
        executa(QStringLiteral("delete from cadastrados where codigo = %1").arg(codigos[2]));

        const QList<SorteioRegistrado> historico = historicoSorteios::Le(*dm, 10);
        ASSERT_EQ(historico.size(), 1);
        QHash<int, QString> nomes;
        for (const PosicaoSorteada &p : historico[0].ordem)
            nomes.insert(p.inscricao, p.nome);
        for (int k = 0; k < codigos.size(); ++k) {
            // Without the column the history still names the entries that are in the queue.
            const bool nomeado = caso.guardaNome || k != 2;
            EXPECT_EQ(nomes.value(codigos[k], QStringLiteral("?")), nomeado ? QStringLiteral("SÓCIO %1").arg(1001 + k) : QString())
                << "entry " << k;
        }
        EXPECT_TRUE(m->dialogos.textos().isEmpty());
        EXPECT_FALSE(aplicacao::terminoSolicitado());
    }
}

INSTANTIATE_FOR_BACKENDS(SorteioFila);
