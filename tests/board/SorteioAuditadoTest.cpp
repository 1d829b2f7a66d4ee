// Every draw is recorded with its seed and the order it produced; the record is the board's
// order, and "Histórico de sorteios" shows it afterwards, names of entries gone since included.

#include "common/Permutacao.h"
#include "common/ui/Dialogos.h"
#include "board/UHistoricoSorteios.h"
#include "support/QuadroDeTeste.h"

#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

namespace {

struct SementeFixa {
    explicit SementeFixa(quint64 s) { permutacao::substituiSemente([s] { return s; }); }
    ~SementeFixa() { permutacao::substituiSemente({}); }
};

// The board's cards in the order they are laid out.
QList<int> ordemDoQuadro(QuadroDeTeste &t)
{
    QList<PainelClicavel *> cartoes = t.cartoes();
    std::sort(cartoes.begin(), cartoes.end(), [](PainelClicavel *a, PainelClicavel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<int> ordem;
    for (PainelClicavel *c : cartoes)
        ordem << c->Tag;
    return ordem;
}

TEST(SorteioAuditado, RecordsTheSeedAndTheOrderTheBoardShows)
{
    QuadroDeTeste t;
    // Teams of one, two and three, members apart; the served entry is a team of its own.
    QStringList equipes;
    for (int i = 1; i <= 9; ++i) {
        equipes << QString::number(i <= 3 ? i : i % 3 + 1);
        t.entrada(10, 1000 + i, equipes.last());
    }
    equipes << QStringLiteral("10");
    const int atendida = t.entrada(10, 1010, QStringLiteral("10"), QStringLiteral("DUPLA"), QStringLiteral("T"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    const quint64 semente = 0xC0FFEE1234567890ull;
    {
        SementeFixa fixa(semente);
        f.RealizaSorteio1Click();
    }

    const fb::ResultSet s = t.clube(QStringLiteral("select CODIGO, EVENTO, SEMENTE, ESTACAO, MOMENTO from SORTEIOS"));
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0][1].toInt(), 10);
    EXPECT_EQ(s.rows[0][2].toString(), QString::number(semente));
    EXPECT_FALSE(s.rows[0][3].toString().isEmpty());
    EXPECT_FALSE(s.rows[0][4].isNull());

    // The recorded order is what cadastrados holds, served entries included ...
    const fb::ResultSet divergentes = t.clube(QStringLiteral(
        "select count(*) from SORTEIOS_ORDEM o join cadastrados c on c.codigo = o.INSCRICAO where c.sorteio <> o.POSICAO"));
    EXPECT_EQ(divergentes.rows[0][0].toInt(), 0);
    const fb::ResultSet ordem = t.clube(QStringLiteral("select INSCRICAO from SORTEIOS_ORDEM order by POSICAO"));
    ASSERT_EQ(ordem.rows.size(), 10u);
    // ... and, without the served one, the order of the board's cards.
    QList<int> gravada;
    for (const auto &linha : ordem.rows)
        if (linha[0].toInt() != atendida)
            gravada << linha[0].toInt();
    EXPECT_EQ(gravada, ordemDoQuadro(t));
    // The seed replays it: the teams in the seed's order, each team's entries in entry order.
    const fb::ResultSet porCodigo = t.clube(QStringLiteral("select POSICAO from SORTEIOS_ORDEM order by INSCRICAO"));
    QVector<int> posicoes;
    for (const auto &linha : porCodigo.rows)
        posicoes << linha[0].toInt();
    EXPECT_EQ(posicoes, permutacao::posicoesPorEquipe(equipes, semente));

    // A second draw is refused and records nothing.
    f.RealizaSorteio1Click();
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SORTEIOS")).rows[0][0].toInt(), 1);
}

TEST(SorteioAuditado, TheHistoryListsTheLocationsDrawsWithTheirOrder)
{
    QuadroDeTeste t;
    QList<int> codigos;
    for (int i = 1; i <= 4; ++i)
        codigos << t.entrada(10, 1000 + i, QString::number(i));
    t.entrada(20, 1005, QStringLiteral("5"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(20);
    f.RealizaSorteio1Click(); // another location's draw is not listed for 10
    t.seleciona(10);
    f.RealizaSorteio1Click();
    QStringList esperada;
    const fb::ResultSet r = t.clube(QStringLiteral("select sorteio, codigo, Nome from cadastrados where evento = 10 order by sorteio"));
    for (const auto &linha : r.rows)
        esperada << QStringLiteral("%1 %2 %3").arg(linha[0].toInt()).arg(linha[1].toInt()).arg(linha[2].toString());
    // An entry removed after the draw keeps its name in the history.
    const QByteArray remove = QStringLiteral("delete from cadastrados where codigo = %1").arg(codigos[1]).toUtf8();
    t.executaClube({remove.constData()});

    QStringList sorteios;
    QStringList ordem;
    dialogos::instalaExecutorModal([&](QDialog *d) {
        auto *h = qobject_cast<TFrmHistoricoSorteios *>(d);
        if (!h)
            return int(QDialog::Rejected);
        for (int r = 0; r < h->gradeSorteios->rowCount(); ++r)
            sorteios << h->gradeSorteios->item(r, 2)->text();
        for (int r = 0; r < h->gradeOrdem->rowCount(); ++r)
            ordem << h->gradeOrdem->item(r, 0)->text() + QLatin1Char(' ') + h->gradeOrdem->item(r, 1)->text() +
                         QLatin1Char(' ') + h->gradeOrdem->item(r, 2)->text();
        return int(QDialog::Rejected);
    });
    f.HistoricoSorteios1->trigger();
    dialogos::instalaExecutorModal({});

    EXPECT_EQ(sorteios, QStringList{QStringLiteral("4")});
    EXPECT_EQ(ordem, esperada);
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where evento = 10")).rows[0][0].toInt(), 3);
}

} // namespace
