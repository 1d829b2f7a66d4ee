#pragma once
// TFDQueryLegado: the query class of the whole program. Its statement text is read and
// replaced as one string (commandtext); results are fetched whole and browsed with a cursor.

#include "fb/Connection.h"
#include "fb/ResultSet.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TFDQueryLegado;

// A column of the current record.
class TField {
public:
    TField(const fb::ResultSet *result, int row, int column) : result_(result), row_(row), column_(column) {}

    QString FieldName() const;
    fb::Value Value() const;
    bool IsNull() const { return Value().isNull(); }
    QString AsString() const { return Value().toString(); }
    // The value as the operator reads it, in the process's formats (common/LiteraisSql.h,
    // formatos): day/month/year dates, the decimal separator of the settings, no thousands
    // separator. For texts meant for people and files; statements bind values instead.
    QString AsTexto() const;
    int AsInteger() const { return Value().toInt(); }
    qint64 AsLargeInt() const { return Value().toInt64(); }
    double AsFloat() const { return Value().toDouble(); }
    QDate AsDate() const { return Value().toDate(); }
    QTime AsTime() const { return Value().toTime(); }
    QDateTime AsDateTime() const { return Value().toDateTime(); }
    bool AsBoolean() const { return Value().toBool(); }
    QByteArray AsBytes() const { return Value().toBytes(); }

private:
    const fb::ResultSet *result_;
    int row_;
    int column_;
};

// A statement parameter, NULL until given a value.
class TParam {
public:
    explicit TParam(QString name = QString()) : name_(std::move(name)) {}
    const QString &Name() const { return name_; }
    const fb::Value &Value() const { return value_; }
    void SetValue(const fb::Value &v) { value_ = v; }
    void Clear() { value_ = fb::Value(); }
    bool IsNull() const { return value_.isNull(); }
    void AsString(const QString &v) { value_ = fb::Value(v); }
    void AsInteger(int v) { value_ = fb::Value(v); }
    void AsLargeInt(qint64 v) { value_ = fb::Value(v); }
    void AsFloat(double v) { value_ = fb::Value(v); }
    void AsDate(const QDate &v) { value_ = fb::Value(v); }
    void AsDateTime(const QDateTime &v) { value_ = fb::Value(v); }
    void AsBlob(const QByteArray &v) { value_ = fb::Value::bytes(v); }

private:
    QString name_;
    fb::Value value_;
};

class TFDQueryLegado {
public:
    TFDQueryLegado() = default;
    explicit TFDQueryLegado(fb::Connection *connection, fb::Transaction *transaction = nullptr);
    ~TFDQueryLegado();

    void SetConnection(fb::Connection *connection) { Close(); connection_ = connection; ultima_ = nullptr; preparados_.clear(); }
    fb::Connection *Connection() const { return connection_; }
    // The transaction statements run in. Without one, reads run in the connection's read
    // transaction and writes in its auto-commit transaction (fb::Statement::execute).
    void SetTransaction(fb::Transaction *transaction) { Close(); transaction_ = transaction; ultima_ = nullptr; preparados_.clear(); }
    // The bound transaction, or else the one writes run in.
    fb::Transaction &Transaction() const;
    // The transaction given with SetTransaction (null: the connection's own).
    fb::Transaction *TransacaoExplicita() const { return transaction_; }

    // The whole statement text (its lines joined by line breaks); writing replaces it.
    QString commandtext() const { return SQL.join(QLatin1Char('\n')); }
    void setCommandtext(const QString &text);
    void AlteraCommandText(const QString &Parametro) { setCommandtext(Parametro); }
    // The statement's lines. After changing them directly, call SQLChanged().
    QStringList SQL;
    void SQLChanged();

    // Parameters of the current text, in order of appearance ("?" ones have no name).
    int ParamCount() const { return static_cast<int>(params_.size()); }
    TParam &Params(int index);
    TParam &ParamByName(const QString &name);

    // Runs the statement and keeps every row it returns; the cursor is on the first row.
    void Open();
    // Runs the statement and discards any rows.
    void ExecSQL();
    // Runs the statement and calls `linha` for each row as it is fetched, with the query on
    // that row alone (Fields reads it); no row is kept, so a large result never sits in memory
    // whole. After a reconnection the rows may come again from the first. Closed afterwards.
    void Percorre(const std::function<void(const TFDQueryLegado &)> &linha);
    void Close();
    bool Active() const { return active_; }
    // Rows the last run changed; the server is asked only when a caller wants to know.
    long RowsAffected() const;

    void First();
    void Next();
    void Prior();
    void Last();
    // Moves to record `recNo` (1-based); false when there is no such record.
    bool MoveTo(int recNo);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return active_ && !result_.rows.empty() ? row_ + 1 : 0; }
    int RecordCount() const { return static_cast<int>(result_.rows.size()); }

    int FieldCount() const { return static_cast<int>(result_.columns.size()); }
    // Throws when there is no such column.
    TField FieldByName(const QString &name) const;
    TField Fields(int index) const;
    // nullptr-like test: whether the result has a column of that name.
    bool HasField(const QString &name) const { return result_.columnIndex(name) >= 0; }
    const fb::ResultSet &Result() const { return result_; }

    int Tag = 0;
    // Held by an operation through ReservaConsulta.
    bool EmUso = false;
    // Called after the query opens and after every move of the cursor.
    std::function<void(TFDQueryLegado &)> AfterScroll;

private:
    void run(bool keepRows);
    void runOnce(bool keepRows);
    void recebeLinha(std::vector<fb::Value> &&linha);
    void rebuildParams();
    void scrolled();
    int currentRowForFields() const;

    fb::Connection *connection_ = nullptr;
    fb::Transaction *transaction_ = nullptr;
    // Set while Percorre runs: where the rows go.
    const std::function<void(const TFDQueryLegado &)> *percorre_ = nullptr;
    // The statements prepared for the last texts run, most recent first: a group that
    // alternates between a few texts (a row's update and inserts, say) prepares each once.
    // The shared write buffer serves every operation of the board, and court entry alone
    // runs eight texts in it: with room for a few operations' texts, an operation that
    // follows another finds its statements still prepared (a prepare costs round trips and
    // the server's compiling).
    struct Preparada {
        QString texto;
        std::unique_ptr<fb::Statement> statement;
    };
    static constexpr size_t kMaximoPreparadas = 24;
    std::vector<Preparada> preparados_;
    fb::Statement &preparada(const QString &texto);
    std::vector<TParam> params_;
    fb::ResultSet result_;
    int row_ = 0;
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    // The statement of the last run that completed, while it is the last one run here.
    const fb::Statement *ultima_ = nullptr;
};
