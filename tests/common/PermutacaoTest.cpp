// The draw's permutation: always a permutation, replayed by its seed, and uniform over many
// fixed seeds (fixed seeds make the statistics deterministic: the check cannot flake).

#include "common/Permutacao.h"

#include <QMap>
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

} // namespace
