#pragma once
// A year of queue history for the demo club (HISTORICO_FILA): games on every court that is
// in use, each with its team's entries, waits, kinds, play-time limits and some games that
// ran past them, so the statistics and the wait estimate's benchmark have something to work
// on. The waits come from a simulation of each location's queue, not from any estimate: teams
// arrive at random times drawn from an hourly profile (busy mornings and evenings on weekdays,
// all day on weekends), each takes the court that frees first in arrival order a few minutes
// after it frees, and plays a length drawn for its kind (near the limit where there is one).

#include <QString>
#include <map>
#include <vector>

namespace fb {
class Connection;
class Transaction;
} // namespace fb

namespace demo {

struct HistoryCourt {
    int location = 0;
    int court = 0;
};

struct HistoryMember {
    int code = 0;
    QString name;
};

struct HistorySummary {
    int games = 0;
    int entries = 0;
};

// The play-time limits of the demo's first location, by kind (in force from three months into
// the year of history).
const std::map<QString, int> &demoLimits();

// Writes `games` games over the 365 days before today, inside `transaction` (not committed).
// The entries take their codes from the queue's generator, as live entries do, so the
// history never holds a code a later entry will get.
HistorySummary buildHistory(fb::Connection &club, fb::Transaction &transaction, const std::vector<HistoryCourt> &courts,
                            const std::vector<HistoryMember> &members, int games, quint32 seed);

} // namespace demo
