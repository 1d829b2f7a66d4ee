// Fisher–Yates with rejection sampling (no modulo bias) over std::mt19937_64, whose output
// sequence is fixed by the C++ standard: a recorded seed replays the same order anywhere.

#include "common/Permutacao.h"

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <random>
#include <stdexcept>
#include <sys/random.h>

namespace permutacao {

namespace {

std::function<quint64()> &fonteTeste()
{
    static std::function<quint64()> f;
    return f;
}

// A uniform integer in [0, limite] from the generator.
quint64 uniformeAte(std::mt19937_64 &g, quint64 limite)
{
    if (limite == std::numeric_limits<quint64>::max())
        return g();
    const quint64 faixa = limite + 1;
    // The largest multiple of `faixa` that fits: draws at or above it are thrown away.
    const quint64 teto = std::numeric_limits<quint64>::max() - (std::numeric_limits<quint64>::max() % faixa + 1) % faixa;
    quint64 x;
    do {
        x = g();
    } while (x > teto);
    return x % faixa;
}

} // namespace

quint64 sementeDoSistema()
{
    quint64 valor = 0;
    auto *p = reinterpret_cast<unsigned char *>(&valor);
    size_t lidos = 0;
    while (lidos < sizeof valor) {
        const ssize_t r = getrandom(p + lidos, sizeof valor - lidos, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("getrandom failed");
        }
        lidos += static_cast<size_t>(r);
    }
    return valor;
}

void substituiSemente(std::function<quint64()> fonte)
{
    fonteTeste() = std::move(fonte);
}

quint64 semente()
{
    return fonteTeste() ? fonteTeste()() : sementeDoSistema();
}

QVector<int> posicoes(int n, quint64 semente)
{
    QVector<int> p(std::max(0, n));
    for (int i = 0; i < n; ++i)
        p[i] = i + 1;
    std::mt19937_64 g(semente);
    for (int i = n - 1; i > 0; --i)
        std::swap(p[i], p[static_cast<int>(uniformeAte(g, static_cast<quint64>(i)))]);
    return p;
}

QVector<int> posicoesPorEquipe(const QStringList &equipes, quint64 semente)
{
    // The teams in the order of their first entry, and each entry's team.
    QHash<QString, int> indice;
    QVector<int> equipeDa(equipes.size());
    QVector<int> tamanho;
    for (int i = 0; i < equipes.size(); ++i) {
        QString chave = equipes[i];
        while (chave.endsWith(QLatin1Char(' ')))
            chave.chop(1);
        const int nova = static_cast<int>(tamanho.size());
        const int t = chave.isEmpty() ? nova : indice.value(chave, nova);
        if (t == nova) {
            tamanho.append(0);
            if (!chave.isEmpty())
                indice.insert(chave, t);
        }
        equipeDa[i] = t;
        ++tamanho[t];
    }
    // One draw over the teams, so a team of four has the chance of a team of one.
    const QVector<int> vez = posicoes(static_cast<int>(tamanho.size()), semente);
    QVector<int> equipeNaVez(tamanho.size());
    for (int t = 0; t < tamanho.size(); ++t)
        equipeNaVez[vez[t] - 1] = t;
    QVector<int> proxima(tamanho.size()); // the next position of each team's entries
    int inicio = 1;
    for (const int t : equipeNaVez) {
        proxima[t] = inicio;
        inicio += tamanho[t];
    }
    QVector<int> p(equipes.size());
    for (int i = 0; i < equipes.size(); ++i)
        p[i] = proxima[equipeDa[i]]++;
    return p;
}

} // namespace permutacao
