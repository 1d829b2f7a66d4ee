// The draw's permutation, of entries and of teams: always a permutation, replayed by its seed,
// and uniform over many fixed seeds (fixed seeds make the statistics deterministic: the check
// cannot flake).

#include "common/Permutacao.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

using namespace permutacao;

namespace {

TEST(Permutacao, GivesEveryPositionOnceAndReplaysFromItsSeed)
{
    for (int n : {0, 1, 2, 7, 1000}) {
        const QVector<int> p = posicoes(n, 42);
        QVector<int> ordenado = p;
        std::sort(ordenado.begin(), ordenado.end());
        QVector<int> esperado(n);
        std::iota(esperado.begin(), esperado.end(), 1);
        EXPECT_EQ(ordenado, esperado) << "n = " << n;
        EXPECT_EQ(posicoes(n, 42), p) << "n = " << n;
    }
    EXPECT_NE(posicoes(1000, 42), posicoes(1000, 43));
}

TEST(Permutacao, SeedsComeFromTheSystemUnlessReplaced)
{
    // Two system seeds in a row are equal with probability 2^-64.
    EXPECT_NE(sementeDoSistema(), sementeDoSistema());
    substituiSemente([] { return quint64(7); });
    EXPECT_EQ(semente(), 7u);
    substituiSemente({});
    EXPECT_NE(semente(), semente());
}

// Pearson's chi-square of the counts against equal frequencies.
double quiQuadrado(const QMap<QVector<int>, int> &contagem, int categorias, int amostras)
{
    const double esperado = double(amostras) / categorias;
    double q = (categorias - contagem.size()) * esperado; // permutations never seen
    for (int c : contagem)
        q += (c - esperado) * (c - esperado) / esperado;
    return q;
}

TEST(Permutacao, IsUniformOverManyFixedSeeds)
{
    // n = 3 and n = 4: the sizes where the usual shuffle mistakes (a swap partner from the
    // whole range, a position kept when a number repeats) show most. The bounds are the
    // chi-square quantiles at p = 1e-6 (df 5 and 23); a biased shuffle lands far above them
    // with this many samples.
    struct Caso {
        int n;
        int categorias;
        double limite;
    };
    for (const Caso &c : {Caso{3, 6, 35.9}, Caso{4, 24, 68.0}}) {
        const int amostras = 600 * c.categorias;
        QMap<QVector<int>, int> contagem;
        QVector<QVector<int>> porPosicao(c.n, QVector<int>(c.n, 0));
        for (int s = 0; s < amostras; ++s) {
            const QVector<int> p = posicoes(c.n, quint64(s) * 0x9E3779B97F4A7C15ull);
            ++contagem[p];
            for (int i = 0; i < c.n; ++i)
                ++porPosicao[i][p[i] - 1];
        }
        EXPECT_EQ(contagem.size(), c.categorias) << "n = " << c.n;
        EXPECT_LT(quiQuadrado(contagem, c.categorias, amostras), c.limite) << "n = " << c.n;
        // Each item at each position a quarter / third of the time, within 6 standard deviations.
        const double esperado = double(amostras) / c.n;
        const double desvio = std::sqrt(amostras * (1.0 / c.n) * (1 - 1.0 / c.n));
        for (int i = 0; i < c.n; ++i)
            for (int k = 0; k < c.n; ++k)
                EXPECT_NEAR(porPosicao[i][k], esperado, 6 * desvio) << "n = " << c.n << " item " << i << " position " << k + 1;
    }
}

// The positions of each team's entries, in entry order.
QMap<QString, QVector<int>> porEquipe(const QStringList &equipes, const QVector<int> &p)
{
    QMap<QString, QVector<int>> m;
    for (int i = 0; i < equipes.size(); ++i)
        m[equipes[i].trimmed().isEmpty() ? QStringLiteral("sem equipe %1").arg(i) : equipes[i].trimmed()].append(p[i]);
    return m;
}

TEST(PermutacaoPorEquipe, EachTeamTakesConsecutivePositionsInEntryOrder)
{
    const struct {
        const char *nome;
        QStringList equipes;
        int equipesDistintas;
    } casos[] = {
        {"no entries", {}, 0},
        {"one team", {"7", "7", "7"}, 1},
        {"members apart, teams without text", {"7", "8", "", "7", "8", "", "9", "7"}, 5},
        {"trailing blanks name the same team", {"7", "8", "7 ", "8  "}, 2},
        {"case tells teams apart", {"a", "A", "a"}, 2},
    };
    for (const auto &c : casos) {
        for (quint64 s = 0; s < 300; ++s) {
            const quint64 semente = s * 0x9E3779B97F4A7C15ull;
            SCOPED_TRACE(std::string(c.nome) + " seed " + std::to_string(s));
            const QVector<int> p = posicoesPorEquipe(c.equipes, semente);
            QVector<int> ordenado = p;
            std::sort(ordenado.begin(), ordenado.end());
            QVector<int> esperado(c.equipes.size());
            std::iota(esperado.begin(), esperado.end(), 1);
            ASSERT_EQ(ordenado, esperado);
            const QMap<QString, QVector<int>> equipes = porEquipe(c.equipes, p);
            ASSERT_EQ(equipes.size(), c.equipesDistintas);
            for (const QVector<int> &posicoes : equipes)
                for (int k = 1; k < posicoes.size(); ++k)
                    ASSERT_EQ(posicoes[k], posicoes[k - 1] + 1);
            ASSERT_EQ(posicoesPorEquipe(c.equipes, semente), p);
        }
    }
    // Teams of one each draw as the entries always did: a recorded seed keeps its order.
    const QStringList sozinhos = {"1", "2", "", "4", "5", "6", "7"};
    for (quint64 s : {1ull, 42ull, 0xC0FFEE1234567890ull})
        EXPECT_EQ(posicoesPorEquipe(sozinhos, s), posicoes(7, s));
}

TEST(PermutacaoPorEquipe, EveryTeamHeadsTheQueueAsOftenWhateverItsSize)
{
    // Four teams of 4, 1, 2 and 1 entries, their members apart in entry order. Drawn per entry,
    // the team of four would head half of the queues. The bounds are the chi-square quantiles
    // at p = 1e-6: df 3 for which team heads, df 23 for the order of the four teams.
    const QStringList equipes = {"A", "B", "A", "C", "A", "D", "C", "A"};
    const QStringList nomes = {"A", "B", "C", "D"};
    const int amostras = 600 * 24;
    QMap<QVector<int>, int> ordens;
    QMap<QVector<int>, int> cabecas;
    for (int s = 0; s < amostras; ++s) {
        const QVector<int> p = posicoesPorEquipe(equipes, quint64(s) * 0x9E3779B97F4A7C15ull);
        // The teams by the earliest place any of their entries holds: the queue's order of teams.
        const QMap<QString, QVector<int>> m = porEquipe(equipes, p);
        QVector<int> ordem;
        for (int t = 0; t < nomes.size(); ++t)
            ordem.append(*std::min_element(m.value(nomes[t]).cbegin(), m.value(nomes[t]).cend()));
        QVector<int> vez(nomes.size());
        std::iota(vez.begin(), vez.end(), 0);
        std::sort(vez.begin(), vez.end(), [&](int a, int b) { return ordem[a] < ordem[b]; });
        ++ordens[vez];
        ++cabecas[QVector<int>{vez[0]}];
    }
    EXPECT_EQ(ordens.size(), 24);
    EXPECT_LT(quiQuadrado(ordens, 24, amostras), 68.0);
    EXPECT_EQ(cabecas.size(), 4);
    EXPECT_LT(quiQuadrado(cabecas, 4, amostras), 30.7);
    for (auto it = cabecas.cbegin(); it != cabecas.cend(); ++it)
        EXPECT_NEAR(it.value(), amostras / 4.0, 6 * std::sqrt(amostras * 0.25 * 0.75)) << "team " << nomes[it.key()[0]].toStdString();
}

} // namespace
