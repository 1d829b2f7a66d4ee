/*
 * Runs SQL text on a database connection and lets callers browse the rows with a cursor. Changing
 * the text closes the result and rebuilds the parameter list; a run then takes a statement from a
 * small cache keyed by text, binds the parameters and executes it under the answer watchdog. Open
 * moves the rows into result_, ExecSQL drops them, and Percorre passes them one at a time to a
 * callback. The cursor methods share result_, row_, eof_ and bof_. A TField points into result_,
 * so it must not outlive its query.
 */
#include "data/UDMLegadoD7.h"

#include "data/ExecucaoComPainel.h"
#include "data/VigiaResposta.h"

#include <optional>

#include "fb/Error.h"
#include "fb/ParameterParser.h"

#include <algorithm>

QString TField::FieldName() const
{
    return result_->columns.at(static_cast<size_t>(column_)).name;
}

fb::Value TField::Value() const
{
    // Row -1 stands for no current record, and a TField kept across Close() finds the rows gone;
    // both read as NULL instead of indexing outside the result.
    if (row_ < 0 || row_ >= static_cast<int>(result_->rows.size()))
        return fb::Value();
    return result_->rows[static_cast<size_t>(row_)][static_cast<size_t>(column_)];
}

TFDQueryLegado::TFDQueryLegado(fb::Connection *connection, fb::Transaction *transaction)
    : connection_(connection), transaction_(transaction)
{
}

TFDQueryLegado::~TFDQueryLegado() = default;

fb::Transaction &TFDQueryLegado::Transaction() const
{
    // A connection is required even when a transaction was bound.
    if (!connection_)
        throw fb::Error(QStringLiteral("The query has no connection"));
    return transaction_ ? *transaction_ : connection_->defaultTransaction();
}

void TFDQueryLegado::setCommandtext(const QString &text)
{
    SQL = text.split(QLatin1Char('\n'));
    // Splitting an empty text gives a list holding one empty line, so the list is emptied
    // explicitly.
    if (text.isEmpty())
        SQL.clear();
    SQLChanged();
}

void TFDQueryLegado::SQLChanged()
{
    // The prepared statements stay: they are keyed by text, so returning to an earlier text can
    // reuse its statement.
    Close();
    rebuildParams();
}

void TFDQueryLegado::rebuildParams()
{
    // One entry comes back per parameter position, so a name used twice yields two TParams, and an
    // index in params_ is the index runOnce binds.
    const fb::ParsedStatement parsed = fb::parseParameters(commandtext());
    std::vector<TParam> params;
    params.reserve(static_cast<size_t>(parsed.positions.size()));
    for (const QString &name : parsed.positions)
        params.emplace_back(name);
    // Values already given to parameters of the same name survive a change of the text.
    for (TParam &p : params)
        for (const TParam &old : params_)
            if (!p.Name().isEmpty() && p.Name().compare(old.Name(), Qt::CaseInsensitive) == 0)
                p.SetValue(old.Value());
    params_ = std::move(params);
}

TParam &TFDQueryLegado::Params(int index)
{
    if (index < 0 || index >= ParamCount())
        throw fb::Error(QStringLiteral("Parameter index %1 out of range").arg(index));
    return params_[static_cast<size_t>(index)];
}

TParam &TFDQueryLegado::ParamByName(const QString &name)
{
    for (TParam &p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw fb::Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

// Returns the statement for this text, preparing it if needed, and leaves it at the front of the
// list. The reference holds until the entry is erased or pushed out, so runOnce drops ultima_
// before coming here.
fb::Statement &TFDQueryLegado::preparada(const QString &texto)
{
    for (auto it = preparados_.begin(); it != preparados_.end(); ++it) {
        if (it->texto != texto)
            continue;
        if (!it->statement->isPrepared()) { // an earlier attachment's: prepared again below
            preparados_.erase(it);
            // The erase invalidated the iterator, so the loop has to end here.
            break;
        }
        // Moves the entry found to the front and shifts the earlier ones back by one: with A, B, C
        // and a hit on C, the order becomes C, A, B.
        std::rotate(preparados_.begin(), it, it + 1);
        return *preparados_.front().statement;
    }
    if (!connection_)
        throw fb::Error(QStringLiteral("The query has no connection"));
    auto statement = transaction_ ? std::make_unique<fb::Statement>(*connection_, *transaction_)
                                  : std::make_unique<fb::Statement>(*connection_);
    // Prepared before the list is changed: a text the server refuses throws here and pushes
    // nothing out.
    statement->prepare(texto);
    // The last entry is the one used longest ago; at 24 entries it makes room for the new one.
    if (preparados_.size() >= kMaximoPreparadas)
        preparados_.pop_back();
    preparados_.insert(preparados_.begin(), Preparada{texto, std::move(statement)});
    return *preparados_.front().statement;
}

void TFDQueryLegado::run(bool keepRows)
{
    try {
        // Preparing, running and fetching wait for the server: none of them waits forever.
        std::optional<VigiaResposta> vigia;
        if (connection_) {
            // A server that already left this operation unanswered is not waited for again.
            if (connection_->isRemote() && VigiaResposta::semResposta())
                throw VigiaResposta::erroSemResposta("statement");
            // Lives until runOnce returns or throws. With a limit of zero or an embedded
            // connection it watches nothing.
            vigia.emplace(*connection_, VigiaResposta::limitePadrao);
        }
        runOnce(keepRows);
    } catch (const fb::Error &erro) {
        // Other errors, such as a refused statement, reach the caller unchanged.
        if (!erro.isConnectionLost())
            throw;
        // Recovery has given up: say so in the operator's words; the codes stay, so callers
        // still know what happened.
        throw fb::Error(erro.call(),
                        QStringLiteral("Sem conexão com o banco de dados: o servidor não respondeu. "
                                       "O programa tenta conectar de novo na próxima operação."),
                        erro.iscCode(), erro.sqlCode(), erro.sqlState(), erro.codes());
    }
}

long TFDQueryLegado::RowsAffected() const
{
    return ultima_ ? ultima_->rowsAffected() : 0;
}

void TFDQueryLegado::runOnce(bool keepRows)
{
    Close();
    // Cleared before preparada can destroy the statement it points to; if the run then fails,
    // RowsAffected() gives 0.
    ultima_ = nullptr;
    const QString text = commandtext();
    if (text.trimmed().isEmpty())
        throw fb::Error(QStringLiteral("The query has no statement text"));
    fb::Statement *statement = nullptr;
    fb::ResultSet result;
    const auto noServidor = [&] {
        // A connection closed by a recovery that gave up opens again on its next use.
        if (connection_)
            connection_->ensureAttached();
        // Looked up after the attachment is ensured, because a reattachment can leave cached
        // statements unprepared, and preparada checks for that.
        statement = &preparada(text);
        // A named parameter that occurs several times takes the value of its first TParam.
        for (int i = 0; i < ParamCount(); ++i) {
            const TParam &p = params_[static_cast<size_t>(i)];
            // In "A = :X or B = :X" both positions send the value of params_[0]; a nameless "?"
            // sends its own.
            const fb::Value value = p.Name().isEmpty() ? p.Value() : ParamByName(p.Name()).Value();
            statement->setParameter(i, value);
        }
        if (percorre_) {
            // Set before the execution because the rows arrive during it, and the callback needs
            // the columns to find its fields.
            result_.columns = statement->columns();
            statement->setRowSink([this](std::vector<fb::Value> &&linha) { recebeLinha(std::move(linha)); });
            try {
                result = statement->execute();
            } catch (...) {
                // The statement stays cached after this run. A sink left on it would send the rows
                // of a later Open to recebeLinha, when percorre_ is no longer set.
                statement->setRowSink({});
                throw;
            }
            statement->setRowSink({});
        } else {
            result = statement->execute();
        }
    };
    // On a server the wait keeps the window painted; rows walked with Percorre go to the
    // caller's code, which runs where the caller does.
    if (connection_ && connection_->isRemote() && !percorre_)
        execucaoComPainel::executa(noServidor);
    else
        noServidor();
    // Reached only when the execution succeeded.
    ultima_ = statement;
    if (keepRows) {
        result_ = std::move(result);
        active_ = true;
        row_ = 0;
        bof_ = true;
        eof_ = result_.rows.empty();
        scrolled();
    }
}

void TFDQueryLegado::Open()
{
    run(true);
}

void TFDQueryLegado::ExecSQL()
{
    run(false);
}

void TFDQueryLegado::Percorre(const std::function<void(const TFDQueryLegado &)> &linha)
{
    // Borrowed from the caller for this call only, so both ways out reset it; left set, it would
    // make the next run walk its rows into a function that may be gone.
    percorre_ = &linha;
    try {
        run(false);
    } catch (...) {
        percorre_ = nullptr;
        Close();
        throw;
    }
    percorre_ = nullptr;
    Close();
}

void TFDQueryLegado::recebeLinha(std::vector<fb::Value> &&linha)
{
    // The previous row is replaced, so the callback sees RecordCount() 1 and RecNo() 1 for each
    // row. AfterScroll is not called here.
    result_.rows.clear();
    result_.rows.push_back(std::move(linha));
    active_ = true;
    row_ = 0;
    bof_ = true;
    eof_ = false;
    (*percorre_)(*this);
}

void TFDQueryLegado::Close()
{
    active_ = false;
    result_ = fb::ResultSet();
    row_ = 0;
    eof_ = bof_ = true;
}

void TFDQueryLegado::scrolled()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void TFDQueryLegado::First()
{
    if (!active_)
        return;
    row_ = 0;
    bof_ = true;
    eof_ = result_.rows.empty();
    scrolled();
}

void TFDQueryLegado::Next()
{
    if (!active_)
        return;
    // Eof comes only from a step past the last row. With 3 rows, two calls reach row_ 2 and the
    // third sets eof_ while row_ stays 2, so a loop of "while not Eof, read, Next" reads the last
    // row once.
    if (row_ + 1 < RecordCount()) {
        ++row_;
        bof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void TFDQueryLegado::Prior()
{
    if (!active_)
        return;
    // Mirrors Next: bof_ is set by trying to go before the first row, not by arriving on it.
    if (row_ > 0) {
        --row_;
        eof_ = false;
        scrolled();
    } else {
        bof_ = true;
    }
}

void TFDQueryLegado::Last()
{
    if (!active_)
        return;
    // An empty result would give -1; row_ stays at 0 instead.
    row_ = std::max(0, RecordCount() - 1);
    // Set at once, unlike a Next that arrives on the last row.
    eof_ = true;
    bof_ = result_.rows.empty();
    scrolled();
}

bool TFDQueryLegado::MoveTo(int recNo)
{
    if (!active_ || recNo < 1 || recNo > RecordCount())
        return false;
    // Record 3 is row_ 2. Both flags end up false, even on the first or last record.
    row_ = recNo - 1;
    bof_ = eof_ = false;
    scrolled();
    return true;
}

int TFDQueryLegado::currentRowForFields() const
{
    return active_ && !result_.rows.empty() ? row_ : -1;
}

TField TFDQueryLegado::FieldByName(const QString &name) const
{
    const int column = result_.columnIndex(name);
    if (column < 0)
        throw fb::Error(QStringLiteral("Field '%1' not found").arg(name));
    // The row number is copied in: after a move of the cursor this TField still reads the old row,
    // so ask for a new one.
    return TField(&result_, currentRowForFields(), column);
}

TField TFDQueryLegado::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw fb::Error(QStringLiteral("Field index %1 out of range").arg(index));
    return TField(&result_, currentRowForFields(), index);
}
