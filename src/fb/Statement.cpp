/*
 * Runs SQL against the server through the client's DSQL calls and turns the rows that come back
 * into Value objects. Preparing splits the parameter markers out of the text, allocates a handle
 * and describes output and input; executing binds parameters_ into in_, runs the handle, and reads
 * each fetched row out of the buffers of out_. handle_ counts only together with generation_,
 * which ties it to one attachment of the connection. The public calls wrap this path in a loop
 * that recovers a lost connection and tries again, but only where no earlier work of the
 * transaction is lost.
 */
#include "fb/Statement.h"

#include "fb/Blob.h"
#include "fb/Connection.h"
#include "fb/DateTimeCodec.h"
#include "fb/Error.h"
#include "fb/ParameterParser.h"
#include "fb/TextCodec.h"
#include "fb/Transaction.h"

#include <cstring>

namespace fb {

namespace {

// Character set id of OCTETS, that is, raw bytes. Values carrying it bypass the text codec in both
// directions.
constexpr int kOctetsCharset = 1;
constexpr int kInitialVars = 16;

// The lowest bit of sqltype only says that the variable may be NULL, so it is masked off before a
// type is compared.
int baseType(const XSQLVAR &v) { return v.sqltype & ~1; }
bool isTextType(int type) { return type == SQL_TEXT || type == SQL_VARYING; }

// Server id of the connection character set, used to label text sent to a parameter that is not
// itself a text column.
int charsetId(Charset charset)
{
    switch (charset) {
    case Charset::Latin1: return 21; // ISO8859_1
    case Charset::Utf8: return 4;    // UTF8
    case Charset::None: return 0;
    }
    return 0;
}

// Select and SelectForUpdate are the kinds for which executeOnce opens a cursor and fetches. The
// others run in one call that returns at most one row, and only a plain Select is tried in the
// read transaction first.
Statement::Kind kindFromInfo(int type)
{
    switch (type) {
    case isc_info_sql_stmt_select: return Statement::Kind::Select;
    case isc_info_sql_stmt_insert: return Statement::Kind::Insert;
    case isc_info_sql_stmt_update: return Statement::Kind::Update;
    case isc_info_sql_stmt_delete: return Statement::Kind::Delete;
    case isc_info_sql_stmt_ddl: return Statement::Kind::Ddl;
    case isc_info_sql_stmt_exec_procedure: return Statement::Kind::ExecProcedure;
    case isc_info_sql_stmt_select_for_upd: return Statement::Kind::SelectForUpdate;
    case isc_info_sql_stmt_set_generator: return Statement::Kind::SetGenerator;
    default: return Statement::Kind::Other;
    }
}

// The descriptor gives a name as a character array with a separate length, so the length bounds
// the read, not a terminator.
QString nameOf(const char *text, short length) { return QString::fromUtf8(text, length); }

} // namespace

Statement::Statement(Connection &connection) : connection_(connection), out_(kInitialVars), in_(kInitialVars) {}

Statement::Statement(Connection &connection, Transaction &transaction)
    : connection_(connection), transaction_(&transaction), out_(kInitialVars), in_(kInitialVars)
{
}

// Releasing consults the connection, so the connection must outlive the statement.
Statement::~Statement()
{
    release();
}

bool Statement::isPrepared() const
{
    // A handle belongs to the attachment that allocated it. After a reconnection the generations
    // differ, so the old handle counts as not prepared even though it is nonzero.
    return handle_ != 0 && generation_ == connection_.generation() && connection_.isAttached();
}

void Statement::release() noexcept
{
    // The server is asked to drop the handle only while its attachment still stands; a handle from
    // a lost attachment is just forgotten. sql_ is not cleared, which lets prepareAgain pass it
    // back in.
    if (isPrepared()) {
        ISC_STATUS_ARRAY status;
        connection_.api().dsql_free_statement(status, &handle_, DSQL_drop);
    }
    handle_ = 0;
    rowsAffected_ = 0;
    rowsAffectedKnown_ = true;
    columns_.clear();
    parameterNames_.clear();
    parameters_.clear();
}

void Statement::prepare(const QString &sql)
{
    for (;;) {
        // Decided before the attempt, because a failure and the recovery after it can change the
        // state of the transaction that the answer depends on.
        const bool mayRepeat = !transaction_ || repeatable(*transaction_);
        try {
            prepareText(sql);
            return;
        } catch (Error &e) {
            // The order matters: recovered may reconnect, so it must not run when the work cannot
            // be repeated. After a successful recovery the loop starts over with a new handle.
            if (mayRepeat && recovered(e))
                continue;
            e.setSql(sql);
            throw;
        }
    }
}

// Repeating loses nothing in three cases: the transaction has not started, it has run no statement
// yet, or it can only read. A read-write transaction with one insert behind it fails all three, so
// its error goes to the caller.
bool Statement::repeatable(const Transaction &transaction)
{
    return !transaction.active() || transaction.untouched() || transaction.access() == Transaction::Access::ReadOnly;
}

bool Statement::recovered(const Error &error)
{
    return error.isConnectionLost() && connection_.recover(error);
}

void Statement::prepareAgain()
{
    // Copied first because prepareText clears parameters_ through release and then fills it with
    // NULLs. The text is the same, so the positions match the saved values again.
    const std::vector<Value> values = parameters_;
    prepare(sql_);
    parameters_ = values;
}

void Statement::prepareText(const QString &sql)
{
    release();
    sql_ = sql;
    // The parsed text is what the server sees, and positions holds one name per marker in order. A
    // name used twice takes two positions.
    const ParsedStatement parsed = parseParameters(sql);
    const QByteArray text = encodeText(parsed.text, connection_.charset());
    const ClientApi &api = connection_.api();

    // A bound transaction that has not started is not started just to prepare; the read
    // transaction serves instead.
    Transaction &transaction = transaction_ && transaction_->active() ? *transaction_ : connection_.readTransaction();
    try {
        ISC_STATUS_ARRAY status;
        api.dsql_allocate_statement(status, connection_.handle(), &handle_);
        check(api, status, "isc_dsql_allocate_statement");
        // Recorded as soon as the handle exists, so that release in the handler below recognises
        // it and drops it if a later step throws.
        generation_ = connection_.generation();

        out_.reserve(kInitialVars);
        // Length 0: the text is null-terminated, so statements longer than 64 KiB pass too.
        api.dsql_prepare(status, transaction.handle(), &handle_, 0, text.constData(), SQL_DIALECT_V6, out_.get());
        connection_.countPrepare();
        check(api, status, "isc_dsql_prepare");
        describeOutput();
        describeInput();

        // bindParameters indexes parameters_ by the server's variable number, so both counts must
        // agree before anything is bound.
        if (in_.count() != parsed.positions.size())
            throw Error(QStringLiteral("The statement has %1 parameter markers but the server expects %2")
                            .arg(parsed.positions.size())
                            .arg(in_.count()));
        parameterNames_ = parsed.positions;
        parameters_.assign(parameterNames_.size(), Value());

        static const char items[] = {isc_info_sql_stmt_type};
        char buffer[16] = {};
        api.dsql_sql_info(status, &handle_, sizeof items, items, sizeof buffer, buffer);
        check(api, status, "isc_dsql_sql_info");
        if (buffer[0] == isc_info_sql_stmt_type) {
            // The answer is an item byte, a two-byte length and then the value, with the low byte
            // first. With a length of 4, the type is read from bytes 3 to 6 of the buffer.
            const short length = static_cast<short>(api.vax_integer(buffer + 1, 2));
            kind_ = kindFromInfo(static_cast<int>(api.vax_integer(buffer + 3, length)));
        }
    } catch (...) {
        release();
        throw;
    }
}

void Statement::describeOutput()
{
    const ClientApi &api = connection_.api();
    // Prepare fills in at most the 16 variables reserved but reports the full number. For 40
    // columns the capacity is 16 and the count 40, so room is made for 40 and the server describes
    // them again.
    if (out_.count() > out_.capacity()) {
        out_.reserve(out_.count());
        ISC_STATUS_ARRAY status;
        api.dsql_describe(status, &handle_, SQLDA_VERSION1, out_.get());
        check(api, status, "isc_dsql_describe");
    }
    // Fetching writes straight into these buffers, so they must exist before the first run. The
    // call also sets the NULL bit in each type, which is why the columns below take their type
    // through baseType.
    out_.allocateBuffers();
    columns_.clear();
    for (int i = 0; i < out_.count(); ++i) {
        const XSQLVAR &v = out_.var(i);
        Column c;
        c.name = nameOf(v.aliasname, v.aliasname_length);
        c.field = nameOf(v.sqlname, v.sqlname_length);
        c.relation = nameOf(v.relname, v.relname_length);
        c.sqlType = baseType(v);
        c.subType = v.sqlsubtype;
        c.scale = v.sqlscale;
        c.length = v.sqllen;
        columns_.push_back(c);
    }
}

// Describes the input variables from scratch, with a second call when there are more than the
// first capacity holds. It gives them no buffers; bindParameters does that by the type of each
// value.
void Statement::describeInput()
{
    const ClientApi &api = connection_.api();
    ISC_STATUS_ARRAY status;
    in_.reserve(kInitialVars);
    api.dsql_describe_bind(status, &handle_, SQLDA_VERSION1, in_.get());
    check(api, status, "isc_dsql_describe_bind");
    if (in_.count() > in_.capacity()) {
        in_.reserve(in_.count());
        api.dsql_describe_bind(status, &handle_, SQLDA_VERSION1, in_.get());
        check(api, status, "isc_dsql_describe_bind");
    }
}

void Statement::setParameter(int index, const Value &value)
{
    // Indexes start at 0, while the message counts from 1: index 2 is reported as parameter 3.
    if (index < 0 || index >= parameterCount())
        throw Error(QStringLiteral("Parameter %1 does not exist (the statement has %2)").arg(index + 1).arg(parameterCount()));
    parameters_[index] = value;
}

void Statement::setParameter(const QString &name, const Value &value)
{
    bool found = false;
    // The loop goes on after a match, because a name may stand at several positions and all of
    // them must get the value.
    for (int i = 0; i < parameterCount(); ++i) {
        if (parameterNames_[i].compare(name, Qt::CaseInsensitive) == 0) {
            parameters_[i] = value;
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Statement::clearParameters()
{
    parameters_.assign(parameterNames_.size(), Value());
}

// Each value is sent in the type it has, not the one the server described, and the server converts
// it. That overwrites type, length and scale in in_. Blobs are the exception: their content is
// stored first, in the same transaction, and only the id is bound.
void Statement::bindParameters(Transaction &transaction)
{
    // The described types of the input variables are rewritten on every bind, so they
    // are described afresh first.
    describeInput();
    const Charset charset = connection_.charset();
    for (int i = 0; i < in_.count(); ++i) {
        XSQLVAR &v = in_.var(i);
        const Value &p = parameters_[i];
        const int described = baseType(v);
        if (p.isNull()) {
            // The described type stays and the indicator of -1 marks the NULL. The buffer is still
            // provided, with two extra bytes for the length prefix of a VARCHAR.
            in_.buffer(i, static_cast<size_t>(v.sqllen) + sizeof(short));
            v.sqltype = static_cast<short>(described | 1);
            *in_.indicator(i) = -1;
            continue;
        }
        *in_.indicator(i) = 0;
        if (described == SQL_BLOB) {
            const QByteArray data = p.type() == Value::Type::Bytes ? p.toBytes() : encodeText(p.toString(), charset);
            const ISC_QUAD id = writeBlob(connection_, transaction, data);
            std::memcpy(in_.buffer(i, sizeof id), &id, sizeof id);
            v.sqltype = SQL_BLOB | 1;
            v.sqllen = sizeof id;
            continue;
        }
        // Clears the scale described for the column, which would otherwise stay on a value of
        // another type. Only the integer case sets one again: 12.5 can travel as 125 with scale
        // -1.
        v.sqlscale = 0;
        switch (p.type()) {
        case Value::Type::Integer: {
            // Sent with the value's own scale: the server rescales exactly.
            const Decimal d = p.exactDecimal();
            std::memcpy(in_.buffer(i, 8), &d.unscaled, 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = static_cast<short>(d.scale);
            break;
        }
        case Value::Type::Double: {
            const double d = p.toDouble();
            std::memcpy(in_.buffer(i, 8), &d, 8);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = 8;
            break;
        }
        case Value::Type::Text:
        case Value::Type::Bytes: {
            const bool binary = p.type() == Value::Type::Bytes;
            const QByteArray data = binary ? p.toBytes() : encodeText(p.toString(), charset);
            // The limit applies to the encoded bytes, not the characters: in UTF-8 an accented
            // letter takes two. It also keeps the length within the short that prefixes the data.
            if (data.size() > 32765)
                throw ConversionError(QStringLiteral("Parameter %1 is too long for a text column (%2 bytes)").arg(i + 1).arg(data.size()));
            char *buffer = in_.buffer(i, sizeof(short) + static_cast<size_t>(data.size()));
            const short length = static_cast<short>(data.size());
            std::memcpy(buffer, &length, sizeof length);
            std::memcpy(buffer + sizeof length, data.constData(), static_cast<size_t>(data.size()));
            // Bytes are labelled OCTETS, text for a text column keeps the described character set,
            // and text for any other type, such as '12' for an INTEGER, gets that of the
            // connection.
            const int subType = binary ? kOctetsCharset : (isTextType(described) ? v.sqlsubtype : charsetId(charset));
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = length;
            v.sqlsubtype = static_cast<short>(subType);
            break;
        }
        case Value::Type::Date: {
            const ISC_DATE d = encodeDate(p.toDate());
            std::memcpy(in_.buffer(i, sizeof d), &d, sizeof d);
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof d;
            break;
        }
        case Value::Type::Time: {
            const ISC_TIME t = encodeTime(p.toTime());
            std::memcpy(in_.buffer(i, sizeof t), &t, sizeof t);
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof t;
            break;
        }
        case Value::Type::Timestamp: {
            const ISC_TIMESTAMP ts = encodeTimestamp(p.toDateTime());
            std::memcpy(in_.buffer(i, sizeof ts), &ts, sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            break;
        }
        case Value::Type::Boolean: {
            const char b = p.toBool() ? 1 : 0;
            in_.buffer(i, 1)[0] = b;
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = 1;
            break;
        }
        case Value::Type::Null:
            break;
        }
    }
}

std::vector<Value> Statement::readRow(Transaction &transaction)
{
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(out_.count()));
    const Charset charset = connection_.charset();
    for (int i = 0; i < out_.count(); ++i) {
        const XSQLVAR &v = out_.var(i);
        // A negative indicator means NULL, and the data buffer then holds no value to read.
        // allocateBuffers has pointed sqlind at a real indicator.
        if ((v.sqltype & 1) && *v.sqlind < 0) {
            row.emplace_back();
            continue;
        }
        const char *data = v.sqldata;
        switch (baseType(v)) {
        case SQL_TEXT: {
            // The low byte of the subtype is the character set and the high byte the collation.
            // Binary CHAR values keep their full length, since a trailing 0x20 there is data.
            if ((v.sqlsubtype & 0xFF) == kOctetsCharset) {
                row.push_back(Value::bytes(QByteArray(data, v.sqllen)));
                break;
            }
            // CHAR values come padded with blanks; they are read without them.
            int length = v.sqllen;
            while (length > 0 && data[length - 1] == ' ')
                --length;
            row.emplace_back(decodeText(data, length, charset));
            break;
        }
        case SQL_VARYING: {
            short length;
            std::memcpy(&length, data, sizeof length);
            if ((v.sqlsubtype & 0xFF) == kOctetsCharset)
                row.push_back(Value::bytes(QByteArray(data + sizeof length, length)));
            else
                row.emplace_back(decodeText(data + sizeof length, length, charset));
            break;
        }
        case SQL_SHORT: {
            qint16 x;
            std::memcpy(&x, data, sizeof x);
            // Exact numbers arrive as a scaled integer: 1234 with scale -2 is 12.34. The two wider
            // integer types below work the same way.
            row.push_back(Value::decimal(x, v.sqlscale));
            break;
        }
        case SQL_LONG: {
            qint32 x;
            std::memcpy(&x, data, sizeof x);
            row.push_back(Value::decimal(x, v.sqlscale));
            break;
        }
        case SQL_INT64: {
            qint64 x;
            std::memcpy(&x, data, sizeof x);
            row.push_back(Value::decimal(x, v.sqlscale));
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, data, sizeof x);
            row.emplace_back(static_cast<double>(x));
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, data, sizeof x);
            row.emplace_back(x);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, data, sizeof x);
            row.emplace_back(decodeDate(x));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, data, sizeof x);
            row.emplace_back(decodeTime(x));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, data, sizeof x);
            row.emplace_back(decodeTimestamp(x));
            break;
        }
        case SQL_BOOLEAN:
            row.emplace_back(data[0] != 0);
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, sizeof id);
            // The row holds only the blob's id; the content is read here, in the transaction that
            // fetched the row.
            const QByteArray bytes = readBlob(connection_, transaction, id);
            if (v.sqlsubtype == isc_blob_text)
                row.emplace_back(decodeText(bytes, charset));
            else
                row.push_back(Value::bytes(bytes));
            break;
        }
        case SQL_NULL:
            row.emplace_back();
            break;
        default:
            // NULLs were handled above, so an unsupported column raises this only on a row where
            // it has a value.
            throw Error(QStringLiteral("Column %1 has an unsupported type (%2)").arg(columns_[i].name).arg(baseType(v)));
        }
    }
    return row;
}

long Statement::rowsAffected() const
{
    if (!rowsAffectedKnown_) {
        // Set before asking, so the server is asked at most once per execution. If it cannot
        // answer, the count stays 0.
        rowsAffectedKnown_ = true;
        if (isPrepared())
            readRowsAffected();
    }
    return rowsAffected_;
}

void Statement::readRowsAffected() const
{
    rowsAffected_ = 0;
    const ClientApi &api = connection_.api();
    static const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    ISC_STATUS_ARRAY status;
    isc_stmt_handle handle = handle_; // asking leaves the handle as it is
    api.dsql_sql_info(status, &handle, sizeof items, items, sizeof buffer, buffer);
    if (failed(status) || buffer[0] != isc_info_sql_records)
        return;
    // Skips the outer item byte and its two-byte length. Then come entries of item, length and
    // count up to the end mark. Inserts, updates and deletes are summed, so 2 inserted and 1
    // deleted give 3; counts of selected rows are passed over.
    const char *p = buffer + 3;
    const char *end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short length = static_cast<short>(api.vax_integer(p, 2));
        p += 2;
        const long count = static_cast<long>(api.vax_integer(p, length));
        p += length;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            rowsAffected_ += count;
    }
}

ResultSet Statement::execute()
{
    // Checked before the loop, so a statement whose attachment was already replaced is refused
    // here and must be prepared again by the caller.
    if (!isPrepared())
        throw Error(QStringLiteral("The statement is not prepared"));
    for (bool again = false;; again = true) {
        const bool mayRepeat = !transaction_ || repeatable(*transaction_);
        try {
            // Recovery leaves the old handle on a dead attachment, so each repeat prepares first.
            // This is inside the try so that a loss during it is handled as well.
            if (again)
                prepareAgain();
            return executeRouted();
        } catch (const Error &e) {
            if (!mayRepeat || !recovered(e))
                throw;
        }
    }
}

// Works like the overload without arguments, but the given transaction is used as it is: a SELECT
// refused by a read-only one is not moved to another.
ResultSet Statement::execute(Transaction &transaction)
{
    if (!isPrepared())
        throw Error(QStringLiteral("The statement is not prepared"));
    for (bool again = false;; again = true) {
        const bool mayRepeat = repeatable(transaction);
        try {
            if (again)
                prepareAgain();
            return executeOnce(transaction);
        } catch (const Error &e) {
            if (!mayRepeat || !recovered(e))
                throw;
        }
    }
}

ResultSet Statement::executeRouted()
{
    if (transaction_)
        return executeOnce(*transaction_);
    if (kind_ == Kind::Select) {
        try {
            return executeOnce(connection_.readTransaction());
        } catch (const Error &e) {
            // The read-only transaction stored nothing (generators are outside transactions
            // and work there), so running it again in a read-write transaction does the work once.
            if (!e.hasCode(isc_read_only_trans))
                throw;
        }
    }
    return executeOnce(connection_.defaultTransaction());
}

ResultSet Statement::executeOnce(Transaction &transaction)
{
    const ClientApi &api = connection_.api();
    const bool autoCommit = transaction.autoCommit();
    if (!transaction.active())
        transaction.start();
    bool cursorOpen = false;
    try {
        bindParameters(transaction);
        // A statement without parameters passes no descriptor at all.
        XSQLDA *in = in_.count() > 0 ? in_.get() : nullptr;
        ResultSet result;
        result.columns = columns_;
        ISC_STATUS_ARRAY status;
        connection_.countExecute();
        if (kind_ == Kind::Select || kind_ == Kind::SelectForUpdate) {
            api.dsql_execute2(status, transaction.handle(), &handle_, SQLDA_VERSION1, in, nullptr);
            check(api, status, "isc_dsql_execute2");
            cursorOpen = true;
            for (;;) {
                const ISC_STATUS fetched = api.dsql_fetch(status, &handle_, SQLDA_VERSION1, out_.get());
                // 100 is the fetch result for the end of the cursor. It is tested before check,
                // which is meant for real errors.
                if (fetched == 100)
                    break;
                check(api, status, "isc_dsql_fetch");
                if (rowSink_)
                    rowSink_(readRow(transaction));
                else
                    result.rows.push_back(readRow(transaction));
            }
            // Cleared before the close, so that a failing close is not tried again in the handler.
            // DSQL_close ends the cursor but keeps the statement prepared for the next run.
            cursorOpen = false;
            api.dsql_free_statement(status, &handle_, DSQL_close);
            check(api, status, "isc_dsql_free_statement");
        } else {
            // Output of RETURNING or EXECUTE PROCEDURE comes back with the execute call itself, as
            // a single row. It goes into the result even when a row sink is set.
            XSQLDA *out = columns_.empty() ? nullptr : out_.get();
            api.dsql_execute2(status, transaction.handle(), &handle_, SQLDA_VERSION1, in, out);
            check(api, status, "isc_dsql_execute2");
            if (out)
                result.rows.push_back(readRow(transaction));
        }
        // A select changes no row; asking the server would cost a round trip per read. A
        // write is asked when its count is wanted, while the statement is not run again; an
        // auto-commit one now, before the commit ends its transaction.
        rowsAffected_ = 0;
        rowsAffectedKnown_ = kind_ == Kind::Select || kind_ == Kind::SelectForUpdate;
        if (autoCommit)
            rowsAffected();
        transaction.noteStatement();
        if (autoCommit)
            transaction.commit();
        return result;
    } catch (...) {
        if (cursorOpen) {
            // A status of its own, left unchecked, so that the original error is the one rethrown.
            // Only an auto-commit transaction is rolled back here; any other is left to its owner.
            ISC_STATUS_ARRAY status;
            api.dsql_free_statement(status, &handle_, DSQL_close);
        }
        if (autoCommit)
            transaction.abandon();
        throw;
    }
}

} // namespace fb
