#pragma once
// Reading and writing whole blobs.

#include <ibase.h>

#include <QByteArray>

namespace fb {

class Connection;
class Transaction;

QByteArray readBlob(Connection &connection, Transaction &transaction, ISC_QUAD id);
ISC_QUAD writeBlob(Connection &connection, Transaction &transaction, const QByteArray &data);

} // namespace fb
