#pragma once
// Owner of an XSQLDA and of the data and null-indicator buffers of its variables.

#include <ibase.h>

#include <vector>

namespace fb {

class Sqlda {
public:
    explicit Sqlda(int capacity = 1) { reserve(capacity); }

    XSQLDA *get() { return reinterpret_cast<XSQLDA *>(memory_.data()); }
    const XSQLDA *get() const { return reinterpret_cast<const XSQLDA *>(memory_.data()); }
    int capacity() const { return get()->sqln; }
    // Variables the statement described (may exceed the capacity before `reserve`).
    int count() const { return get()->sqld; }
    XSQLVAR &var(int i) { return get()->sqlvar[i]; }
    const XSQLVAR &var(int i) const { return get()->sqlvar[i]; }

    // Makes room for `capacity` variables; the described contents are lost.
    void reserve(int capacity);
    // Points every described variable at a buffer large enough for its declared type.
    void allocateBuffers();
    // Gives variable i a buffer of `size` bytes and returns it.
    char *buffer(int i, size_t size);
    short *indicator(int i) { return &indicators_[i]; }

private:
    std::vector<char> memory_;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> indicators_;
};

} // namespace fb
