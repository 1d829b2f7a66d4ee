#pragma once
// The rows a statement returned, fully fetched.

#include "fb/Value.h"

#include <QString>
#include <vector>

namespace fb {

struct Column {
    QString name;     // the alias the statement gives the column
    QString field;    // the underlying field name, when there is one
    QString relation; // the table, when there is one
    int sqlType = 0;  // SQL_* type without the nullable bit
    int subType = 0;
    int scale = 0;
    int length = 0;
};

struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;

    // Index of the column whose name matches, ignoring letter case; -1 when none does.
    int columnIndex(const QString &name) const;
};

} // namespace fb
