#include "text_string.h"

#include <atomic>

namespace engine {

std::uint64_t TextString::nextStamp() {
    // Texts of several Apps (tests run them side by side) take stamps from here too: a stamp
    // only has to be unique, and the count never wraps.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace engine
