#include "fb/Sqlda.h"

#include <cstring>

namespace fb {

void Sqlda::reserve(int capacity)
{
    if (capacity < 1)
        capacity = 1;
    memory_.assign(XSQLDA_LENGTH(capacity), 0);
    XSQLDA *da = get();
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(capacity);
    da->sqld = 0;
    buffers_.assign(capacity, {});
    indicators_.assign(capacity, 0);
}

char *Sqlda::buffer(int i, size_t size)
{
    // Eight-byte alignment: vectors of char come from operator new, which is suitably aligned.
    buffers_[i].assign(size < 8 ? 8 : size, 0);
    XSQLVAR &v = var(i);
    v.sqldata = buffers_[i].data();
    v.sqlind = &indicators_[i];
    return v.sqldata;
}

void Sqlda::allocateBuffers()
{
    for (int i = 0; i < count(); ++i) {
        XSQLVAR &v = var(i);
        size_t size = static_cast<size_t>(v.sqllen);
        if ((v.sqltype & ~1) == SQL_VARYING)
            size += sizeof(short);
        buffer(i, size);
        // Every column may come back NULL (outer joins, expressions): ask for indicators.
        v.sqltype |= 1;
    }
}

} // namespace fb
