#pragma once
// Interleaved rounds: each round times the subject and its floor back to back (alternating
// which goes first), after a preparation that is not timed. What is reported is each side's
// median and the median of the per-round ratios, all from the same run.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct ResultadoPares {
    double sujeito = 0; // median, ms
    double piso = 0;    // median, ms
    double razao = 0;   // median of subject / floor per round
};

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double cronometra(const std::function<void()> &trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// `prepara` runs before every timed call (untimed); one warm-up round is discarded.
inline ResultadoPares emPares(int rodadas, const std::function<void()> &prepara, const std::function<void()> &sujeito,
                              const std::function<void()> &piso)
{
    std::vector<double> s, p, r;
    for (int i = -1; i < rodadas; ++i) {
        double ts = 0, tp = 0;
        if (i % 2 == 0) {
            prepara();
            ts = cronometra(sujeito);
            prepara();
            tp = cronometra(piso);
        } else {
            prepara();
            tp = cronometra(piso);
            prepara();
            ts = cronometra(sujeito);
        }
        if (i < 0)
            continue;
        s.push_back(ts);
        p.push_back(tp);
        r.push_back(ts / tp);
    }
    return {mediana(s), mediana(p), mediana(r)};
}

inline void relata(const char *nome, const ResultadoPares &r, double meta)
{
    std::printf("%-38s subject %8.2f ms  floor %8.2f ms  ratio %5.2f  (goal <= %.1f: %s)\n", nome, r.sujeito, r.piso, r.razao, meta,
                r.razao <= meta ? "met" : "NOT met");
    std::fflush(stdout);
}
