#pragma once
// Timing helper of the benchmarks: the median of several runs, in milliseconds.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

inline double medianaMs(int repeticoes, const std::function<void()> &trabalho)
{
    trabalho(); // warm-up
    std::vector<double> tempos;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        trabalho();
        tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

// Times several pieces of work in interleaved rounds: after one warm-up run of each, every
// round runs each piece once, the order rotating from round to round, so that a slow spell of
// the machine falls on all of them alike. Gives each piece's times in milliseconds, by round.
inline std::vector<std::vector<double>> rodadasIntercaladas(int rodadas, const std::vector<std::function<void()>> &trabalhos)
{
    for (const auto &trabalho : trabalhos)
        trabalho();
    const size_t n = trabalhos.size();
    std::vector<std::vector<double>> tempos(n);
    for (int r = 0; r < rodadas; ++r) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (static_cast<size_t>(r) + k) % n;
            QElapsedTimer t;
            t.start();
            trabalhos[i]();
            tempos[i].push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    return tempos;
}

inline double mediana(std::vector<double> valores)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const size_t meio = valores.size() / 2;
    return valores.size() % 2 ? valores[meio] : (valores[meio - 1] + valores[meio]) / 2;
}

// The median of the ratios a[i] / b[i] of the same rounds.
inline double medianaDasRazoes(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> razoes;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        razoes.push_back(a[i] / b[i]);
    return mediana(razoes);
}
