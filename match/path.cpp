/*
 * Sizes a path's cells up front and fills them in order, with ptr as the write position.
 */
#include "match/path.h"

#include <cassert>
#include <stdexcept>

namespace lexidice {

Path::Path(int sz) {
    assert(sz >= 0 && "a path has a non-negative number of cells");
    x.assign(static_cast<std::size_t>(sz), 0);
    y.assign(static_cast<std::size_t>(sz), 0);
}

void Path::Add(int X, int Y) {
    // The vectors are public, so their sizes are compared before either is written; a
    // default-built path has no cells and throws at once.
    if (ptr < 0 || static_cast<std::size_t>(ptr) >= x.size() || x.size() != y.size()) {
        throw std::out_of_range("Path.Add: index out of range");
    }
    x[static_cast<std::size_t>(ptr)] = static_cast<std::int16_t>(X);
    y[static_cast<std::size_t>(ptr)] = static_cast<std::int16_t>(Y);
    ++ptr;
}

} // namespace lexidice
