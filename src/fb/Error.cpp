#include "fb/Error.h"

#include "fb/ClientLibrary.h"

#include <algorithm>

namespace fb {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

Error::Error(const QString &call, const QString &message, long iscCode, long sqlCode,
             const QString &sqlState, std::vector<long> codes)
    : std::runtime_error(message.toStdString()), message_(message), call_(call), iscCode_(iscCode),
      sqlCode_(sqlCode), sqlState_(sqlState), codes_(std::move(codes))
{
}

void Error::setSql(const QString &sql)
{
    sql_ = sql.left(kSqlShown);
    // what() is what a log or a message box shows; the engine text alone rarely says which
    // statement it is about.
    static_cast<std::runtime_error &>(*this) =
        std::runtime_error((message_ + QStringLiteral("\nSQL: ") + sql_).toStdString());
}

bool Error::hasCode(long code) const
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool Error::isConnectionLost() const
{
    static const long lost[] = {
        isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
        isc_conn_lost,     isc_shutdown,     isc_att_shutdown, isc_connect_reject,
    };
    return std::any_of(std::begin(lost), std::end(lost), [this](long c) { return hasCode(c); });
}

bool Error::isConflict() const
{
    static const long conflict[] = {
        isc_deadlock,     isc_update_conflict,        isc_lock_conflict,
        isc_lock_timeout, isc_concurrent_transaction, isc_record_lock,
    };
    if (std::any_of(std::begin(conflict), std::end(conflict), [this](long c) { return hasCode(c); }))
        return true;
    // An update or delete that waited for a row which the holding transaction deleted and
    // committed: Firebird 3 reports it under its generic code, with only this text to tell.
    return hasCode(isc_random) && message_.contains(QLatin1String("cannot update erased record"));
}

namespace {

// Collects the error codes of a status vector (argument clusters of type isc_arg_gds).
std::vector<long> errorCodes(const ISC_STATUS *status)
{
    std::vector<long> codes;
    const ISC_STATUS *p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS type = *p++;
        switch (type) {
        case isc_arg_gds:
            codes.push_back(static_cast<long>(*p++));
            break;
        case isc_arg_cstring:
            p += 2;
            break;
        default:
            ++p;
            break;
        }
    }
    return codes;
}

} // namespace

void check(const ClientApi &api, const ISC_STATUS *status, const char *call)
{
    if (!failed(status))
        return;
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (api.interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromLatin1(buffer);
    }
    char state[FB_SQLSTATE_SIZE] = {};
    api.sqlstate(state, status);
    const long sqlCode = api.sqlcode(status);
    throw Error(QString::fromLatin1(call), text, static_cast<long>(status[1]), sqlCode,
                QString::fromLatin1(state), errorCodes(status));
}

} // namespace fb
