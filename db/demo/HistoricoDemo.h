#pragma once
// A year of queue history for the demo club (HISTORICO_FILA): games on every court that is
// in use, each with its team's entries, waits, kinds, play-time limits and some games that
// ran past them, so the statistics have something to show.

#include <QString>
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

// Writes `games` games over the 365 days before today, inside `transaction` (not committed).
// The entries take their codes from the queue's generator, as live entries do, so the
// history never holds a code a later entry will get.
HistorySummary buildHistory(fb::Connection &club, fb::Transaction &transaction, const std::vector<HistoryCourt> &courts,
                            const std::vector<HistoryMember> &members, int games, quint32 seed);

} // namespace demo
