// The demo's year of queue history, made by simulating each location's single queue: teams
// arrive at random through the day, each takes the earliest free court in arrival order, and
// its wait is what that queue gave it.

#include "db/demo/HistoricoDemo.h"

#include "fb/Connection.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace demo {

namespace {

// The courts open at 07:00; teams arrive until 22:00 and play on until done.
constexpr int kOpeningSecond = 7 * 3600;
constexpr int kArrivalHours = 15;
constexpr int kOpenMinutes = 16 * 60;
constexpr int kDays = 365;
// Limits came into force three months into the year: the games before had none.
constexpr int kDaysWithoutLimits = 90;
// A day's games never need more than this share of its courts' open time: lengths are
// shortened on a day asked for more games than that.
constexpr double kMaxLoad = 0.8;

struct Kind {
    const char *name;
    int players;
    // Length without a limit: a normal law's mean and deviation, in minutes.
    double mean;
    double deviation;
};

const Kind kDupla{"DUPLA", 4, 72, 20};
const Kind kIndividual{"Individual", 2, 55, 15};
const Kind kSozinho{"Sozinho", 1, 40, 14};

// The kinds a location's courts see most: singles on tennis, doubles on sand, and the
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

double meanLength(int location)
{
    switch (location) {
    case 1: return 0.4 * kDupla.mean + 0.6 * kIndividual.mean;
    case 2: return 0.7 * kDupla.mean + 0.3 * kIndividual.mean;
    default: return 0.5 * kSozinho.mean + 0.5 * kIndividual.mean;
    }
}

// How many teams arrive in each hour from 07:00, relative to each other: mornings before work
// and evenings are busy on weekdays; weekends are busy all day.
const double kWeekdayHours[kArrivalHours] = {1.0, 1.3, 1.2, 0.9, 0.7, 0.5, 0.5, 0.6, 0.7, 0.9, 1.3, 1.8, 1.9, 1.6, 1.0};
const double kWeekendHours[kArrivalHours] = {0.6, 1.1, 1.4, 1.5, 1.4, 1.1, 1.0, 1.2, 1.3, 1.3, 1.2, 1.0, 0.9, 0.7, 0.5};

int arrivalSecond(bool weekend, QRandomGenerator &rng)
{
    const double *weights = weekend ? kWeekendHours : kWeekdayHours;
    double total = 0;
    for (int h = 0; h < kArrivalHours; ++h)
        total += weights[h];
    double r = rng.generateDouble() * total;
    int hour = 0;
    while (hour < kArrivalHours - 1 && r >= weights[hour]) {
        r -= weights[hour];
        ++hour;
    }
    return kOpeningSecond + hour * 3600 + rng.bounded(3600);
}

double normal(QRandomGenerator &rng)
{
    // Box-Muller.
    const double u = std::max(1e-12, rng.generateDouble());
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * rng.generateDouble());
}

struct Team {
    int arrival = 0; // second of the day the team was complete in the queue
    const Kind *kind = nullptr;
    int limit = 0;         // minutes; 0: none
    double length = 0;     // seconds on court, before the day's scale
    int delay = 0;         // seconds from a free court to the team on it
    int start = 0, end = 0;
    int court = 0;
};

// The queue of one location-day: teams in arrival order, each to the court that frees first.
// false when a game would start after midnight.
bool simulate(std::vector<Team> &teams, const std::vector<int> &courts, double scale)
{
    std::vector<int> freeAt(courts.size(), kOpeningSecond);
    for (Team &t : teams) {
        const auto first = std::min_element(freeAt.begin(), freeAt.end());
        t.court = courts[static_cast<size_t>(first - freeAt.begin())];
        t.start = std::max(t.arrival, *first) + t.delay;
        t.end = t.start + std::max(60, static_cast<int>(t.length * scale));
        *first = t.end;
        if (t.start >= 24 * 3600 - 60)
            return false;
    }
    return true;
}

} // namespace

const std::map<QString, int> &demoLimits()
{
    static const std::map<QString, int> limits = {
        {QStringLiteral("DUPLA"), 60}, {QStringLiteral("Individual"), 45}, {QStringLiteral("Sozinho"), 30}};
    return limits;
}

HistorySummary buildHistory(fb::Connection &club, fb::Transaction &transaction, const std::vector<HistoryCourt> &courts,
                            const std::vector<HistoryMember> &members, int games, quint32 seed)
{
    HistorySummary summary;
    if (games <= 0 || courts.empty())
        return summary;
    if (members.empty())
        throw std::runtime_error("the history needs members");
    QRandomGenerator rng(seed ^ 0x9E3779B9u);

    // The locations and their courts, in the order given.
    std::vector<std::pair<int, std::vector<int>>> locations;
    for (const HistoryCourt &c : courts) {
        auto it = std::find_if(locations.begin(), locations.end(), [&](const auto &l) { return l.first == c.location; });
        if (it == locations.end())
            locations.push_back({c.location, {c.court}});
        else
            it->second.push_back(c.court);
    }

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

    // The year's games shared among location-days by their courts, weekends a quarter busier;
    // the running total keeps the sum exact.
    auto weight = [&](int day, size_t l) {
        const bool weekend = QDate::currentDate().addDays(-kDays + day).dayOfWeek() >= 6;
        return static_cast<double>(locations[l].second.size()) * (weekend ? 1.25 : 1.0);
    };
    double totalWeight = 0;
    for (int day = 0; day < kDays; ++day)
        for (size_t l = 0; l < locations.size(); ++l)
            totalWeight += weight(day, l);
    const QDate first = QDate::currentDate().addDays(-kDays);
    double cumulative = 0;
    qint64 done = 0;
    for (int day = 0; day < kDays; ++day) {
        const QDate date = first.addDays(day);
        const bool weekend = date.dayOfWeek() >= 6;
        for (size_t l = 0; l < locations.size(); ++l) {
            const int location = locations[l].first;
            const std::vector<int> &locationCourts = locations[l].second;
            cumulative += weight(day, l);
            const qint64 upTo = (day == kDays - 1 && l + 1 == locations.size())
                                    ? games
                                    : static_cast<qint64>(std::floor(games * cumulative / totalWeight));
            const int n = static_cast<int>(upTo - done);
            done = upTo;
            if (n <= 0)
                continue;

            std::vector<Team> teams(static_cast<size_t>(n));
            for (Team &t : teams) {
                t.arrival = arrivalSecond(weekend, rng);
                t.kind = &kindFor(location, rng);
                const auto limit = demoLimits().find(QString::fromLatin1(t.kind->name));
                if (location == 1 && day >= kDaysWithoutLimits && limit != demoLimits().end())
                    t.limit = limit->second;
                // With a limit most games end near it, some past it; without, as long as the
                // players like.
                const double minutes = t.limit > 0 ? t.limit * std::clamp(0.97 + 0.1 * normal(rng), 0.6, 1.4)
                                                   : std::max(15.0, t.kind->mean + t.kind->deviation * normal(rng));
                t.length = minutes * 60;
                t.delay = rng.bounded(60, 240);
            }
            std::sort(teams.begin(), teams.end(), [](const Team &a, const Team &b) { return a.arrival < b.arrival; });
            // A day asked for more play than its courts hold has shorter games.
            const double capacity = kMaxLoad * kOpenMinutes * static_cast<double>(locationCourts.size());
            double scale = std::min(1.0, capacity / (n * meanLength(location)));
            while (!simulate(teams, locationCourts, scale) && scale > 0.01)
                scale *= 0.9;

            for (const Team &t : teams) {
                const QDateTime start(date, QTime(0, 0).addSecs(t.start));
                const QDateTime end(date.addDays(t.end / 86400), QTime(0, 0).addSecs(t.end % 86400));
                const fb::Value limit = t.limit > 0 ? fb::Value(t.limit) : fb::Value();
                const QString team = QString::number(nextCode);
                for (int p = 0; p < t.kind->players; ++p) {
                    const HistoryMember &m = members[rng.bounded(static_cast<quint32>(members.size()))];
                    // Members of a team are entered together, seconds apart; the team is
                    // complete at its arrival.
                    const QDateTime entered(date, QTime(0, 0).addSecs(t.arrival - (t.kind->players - 1 - p) * 5));
                    insert.setParameter(0, fb::Value(nextCode++));
                    insert.setParameter(1, location);
                    insert.setParameter(2, m.code);
                    insert.setParameter(3, m.name);
                    insert.setParameter(4, team);
                    insert.setParameter(5, QString::fromLatin1(t.kind->name));
                    insert.setParameter(6, entered);
                    insert.setParameter(7, t.court);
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
