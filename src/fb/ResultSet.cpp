/*
 * Finds a column by linear search, so the first of several equal names wins.
 */
#include "fb/ResultSet.h"

namespace fb {

int ResultSet::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace fb
