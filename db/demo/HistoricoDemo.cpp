#include "db/demo/HistoricoDemo.h"

#include "fb/Connection.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <stdexcept>

namespace demo {

namespace {

// The courts are in use from 07:00 to 23:00.
constexpr int kOpeningMinute = 7 * 60;
constexpr int kOpenMinutes = 16 * 60;
constexpr int kDays = 365;
// Limits came into force three months into the year: the games before had none.
constexpr int kDaysWithoutLimits = 90;

struct Kind {
    const char *name;
    int players;
    bool limited;
};

const Kind kDupla{"DUPLA", 4, true};
const Kind kIndividual{"Individual", 2, true};
const Kind kSozinho{"Sozinho", 1, false};

// The kinds a location's courts see most: doubles on sand, singles on tennis, and the
// multi-sport courts' players alone or in pairs.
const Kind &kindFor(int location, QRandomGenerator &rng)
{
    const int r = rng.bounded(100);
    switch (location) {
    case 1: return r < 40 ? kDupla : kIndividual;
    case 2: return r < 70 ? kDupla : kIndividual;
    default: return r < 50 ? kSozinho : kIndividual;
    }
}

} // namespace

HistorySummary buildHistory(fb::Connection &club, fb::Transaction &transaction, const std::vector<HistoryCourt> &courts,
                            const std::vector<HistoryMember> &members, int games, quint32 seed)
{
    HistorySummary summary;
    if (games <= 0 || courts.empty())
        return summary;
    if (members.empty())
        throw std::runtime_error("the history needs members");
    QRandomGenerator rng(seed ^ 0x9E3779B9u);

    // Every entry needs a code from the queue's generator: take the whole block at once.
    const qint64 maxEntries = static_cast<qint64>(games) * 4;
    qint64 nextCode = 0;
    {
        fb::Statement reserve(club, transaction);
        reserve.prepare(QStringLiteral("select gen_id(gen_cadastrados, %1) from rdb$database").arg(maxEntries));
        nextCode = reserve.execute().rows[0][0].toInt64() - maxEntries + 1;
    }

    fb::Statement insert(club, transaction);
    insert.prepare(QStringLiteral(
        "insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, ENTRADA_FILA, QUADRA,"
        " ENTRADA_QUADRA, SAIDA_QUADRA, LIMITE_MINUTOS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    // The games of a court-day follow each other in equal slots of the open hours; a game
    // takes most of its slot, and its kind's limit is a little under the slot, so some run
    // past it.
    const qint64 courtDays = static_cast<qint64>(courts.size()) * kDays;
    const QDate first = QDate::currentDate().addDays(-kDays);
    qint64 done = 0;
    for (int day = 0; day < kDays; ++day) {
        const QDate date = first.addDays(day);
        const bool busy = date.dayOfWeek() >= 6;
        for (size_t c = 0; c < courts.size(); ++c) {
            const qint64 index = static_cast<qint64>(day) * static_cast<qint64>(courts.size()) + static_cast<qint64>(c);
            const int n = static_cast<int>(games * (index + 1) / courtDays - done);
            done += n;
            if (n <= 0)
                continue;
            const double slot = static_cast<double>(kOpenMinutes) / n;
            for (int g = 0; g < n; ++g) {
                const Kind &kind = kindFor(courts[c].location, rng);
                const int startSecond = static_cast<int>((kOpeningMinute + g * slot + rng.generateDouble() * slot * 0.15) * 60);
                const int playSeconds = std::max(60, static_cast<int>(slot * (0.55 + rng.generateDouble() * 0.3) * 60));
                const QDateTime start(date, QTime(0, 0).addSecs(startSecond));
                const QDateTime end = start.addSecs(playSeconds);
                fb::Value limit;
                if (kind.limited && day >= kDaysWithoutLimits)
                    limit = std::max(1, static_cast<int>(slot * 0.75));
                // Evenings and weekends wait longer.
                const double rush = (busy || startSecond >= 18 * 3600) ? 1.6 : 1.0;
                const int waitSeconds = static_cast<int>(rng.generateDouble() * rng.generateDouble() * 90 * 60 * rush);
                const QString team = QString::number(nextCode);
                for (int p = 0; p < kind.players; ++p) {
                    const HistoryMember &m = members[rng.bounded(static_cast<quint32>(members.size()))];
                    // Members of a team are entered together, seconds apart.
                    const QDateTime entered = start.addSecs(-waitSeconds - (kind.players - 1 - p) * 5);
                    insert.setParameter(0, fb::Value(nextCode++));
                    insert.setParameter(1, courts[c].location);
                    insert.setParameter(2, m.code);
                    insert.setParameter(3, m.name);
                    insert.setParameter(4, team);
                    insert.setParameter(5, QString::fromLatin1(kind.name));
                    insert.setParameter(6, entered);
                    insert.setParameter(7, courts[c].court);
                    insert.setParameter(8, start);
                    insert.setParameter(9, end);
                    insert.setParameter(10, limit);
                    insert.execute();
                    ++summary.entries;
                }
                ++summary.games;
            }
        }
    }
    return summary;
}

} // namespace demo
