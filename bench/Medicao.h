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
