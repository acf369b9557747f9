/*
 * Checks a match state and returns the text of the first rule it breaks, or an empty string. The
 * helpers follow the same convention, so a caller passes on the first non-empty answer. Limits on
 * single values come first, then the per-cell arrays are compared with sz, then each path is
 * checked. That order matters: the later steps convert sz to an unsigned size and loop over lst,
 * and rely on both having been bounded.
 */
#include "match/state_rules.h"

#include "match/state_limits.h"

#include <cmath>
#include <cstddef>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>

namespace lexidice {
namespace {

// Compares an array with sz x sz followed by the fixed extents in `tail`: with sz 5, angles must
// be 5 x 5 x 7, and isBack, which has no tail, 5 x 5. An absent array passes.
template <class A, class... E>
std::string extentMismatch(const char* name, const std::optional<A>& array, std::int32_t sz,
                           E... tail) {
    if (!array) {
        return {};
    }
    // A negative sz would become a huge size here; limitBreach has already refused it.
    const auto n = static_cast<std::size_t>(sz);
    const typename A::Extents expected{n, n, static_cast<std::size_t>(tail)...};
    if (array->extents() == expected) {
        return {};
    }
    return fmt::format("{} is {} but sz is {}", name, fmt::join(array->extents(), " x "), sz);
}

/// A string member longer than the game writes: "me is 300 bytes, more than 256".
std::string tooLong(const std::string& name, const std::optional<std::string>& text,
                    std::size_t most) {
    // Counts bytes, not characters. An absent string passes, and so does one of exactly `most`
    // bytes.
    if (!text || text->size() <= most) {
        return {};
    }
    return fmt::format("{} is {} bytes, more than {}", name, text->size(), most);
}

// Checks one path, with `index` used only to name it in the message. The two coordinate lists must
// be known to match in length before the cell loop, which reads y with the indices of x.
std::string pathInconsistency(const Path& path, std::size_t index, std::int32_t sz) {
    const std::string label = fmt::format("lst[{}]", index);
    for (std::string problem : {tooLong(label + ".word", path.word, limits::kLongestWordBytes),
                                tooLong(label + ".user", path.user, limits::kLongestNameBytes)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    // Bounding x alone is enough, since the next check makes y the same length.
    if (path.x.size() > limits::kLongestWord) {
        return fmt::format("lst[{}] has {} cells, more than {}", index, path.x.size(),
                           limits::kLongestWord);
    }
    if (path.x.size() != path.y.size()) {
        return fmt::format("lst[{}] has {} columns and {} rows", index, path.x.size(),
                           path.y.size());
    }
    // ptr may equal the number of cells, one past the last: a path of 3 cells allows 0 to 3, and
    // an empty path only 0.
    if (path.ptr < 0 || static_cast<std::size_t>(path.ptr) > path.x.size()) {
        return fmt::format("lst[{}].ptr {} is outside 0 to {}", index, path.ptr, path.x.size());
    }
    if (path.face < 0 || path.face > 6) {
        return fmt::format("lst[{}].face {} is outside 0 to 6", index, path.face);
    }
    for (std::size_t i = 0; i < path.x.size(); ++i) {
        // With sz 4 the valid coordinates are 0 to 3. With sz 0 no coordinate fits, so an empty
        // field accepts only paths without cells.
        if (path.x[i] < 0 || path.x[i] >= sz || path.y[i] < 0 || path.y[i] >= sz) {
            return fmt::format("lst[{}] cell {} ({}, {}) is off the {} x {} field", index, i,
                               path.x[i], path.y[i], sz, sz);
        }
    }
    return {};
}

std::string countOutside(const char* name, std::int32_t value, std::int32_t most) {
    if (value >= 0 && value <= most) {
        return {};
    }
    return fmt::format("{} {} is outside 0 to {}", name, value, most);
}

/// Times the clock and the record can use: finite, the play time not negative, the limit −1
/// (none) or not negative.
std::string timeInconsistency(const GameState& gs) {
    // Written as the negation of what is allowed, so a NaN, which fails every one of these
    // comparisons, ends in the refusing branch.
    if (!(std::isfinite(gs.play_time) && gs.play_time >= 0 &&
          gs.play_time <= limits::kLongestPlayTime)) {
        return fmt::format("play_time {} is outside 0 to {} seconds", gs.play_time,
                           limits::kLongestPlayTime);
    }
    if (!(std::isfinite(gs.t_lim) && gs.t_lim >= -1.0f && gs.t_lim <= limits::kLongestTimeLimit)) {
        return fmt::format("t_lim {} is outside -1 to {} minutes", gs.t_lim,
                           limits::kLongestTimeLimit);
    }
    return {};
}

/// Sizes and values beyond what the game makes (state_limits.h).
std::string limitBreach(const GameState& gs) {
    // Comes first because the array and path checks use sz as a size and as a coordinate bound.
    if (gs.sz < 0 || gs.sz > kLargestField) {
        return fmt::format("sz {} is outside 0 to {}", gs.sz, kLargestField);
    }
    if (gs.lst.size() > limits::kMostPaths) {
        return fmt::format("lst holds {} paths, more than {}", gs.lst.size(), limits::kMostPaths);
    }
    if (gs.preview && gs.preview->size() > limits::kLargestPreviewBytes) {
        return fmt::format("preview is {} bytes, more than {}", gs.preview->size(),
                           limits::kLargestPreviewBytes);
    }
    // All these checks run while the list is built, and the loop then reports the first failure in
    // list order. The bound for errcnt is the largest int32, so in effect only a negative count is
    // refused.
    for (std::string problem :
         {tooLong("md5", gs.md5, limits::kHashLength),
          tooLong("version", gs.version, limits::kLongestMarkBytes),
          tooLong("me", gs.me, limits::kLongestNameBytes),
          tooLong("rule", gs.rule, limits::kLongestMarkBytes),
          tooLong("hint_word", gs.hint_word, limits::kLongestWordBytes), timeInconsistency(gs),
          countOutside("hintcnt", gs.hintcnt, limits::kMostHints),
          countOutside("extrascnt", gs.extrascnt, static_cast<std::int32_t>(limits::kMostPaths)),
          countOutside("errcnt", gs.errcnt, std::numeric_limits<std::int32_t>::max())}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

} // namespace

std::string findStateInconsistency(const GameState& gs) {
    // Must stay ahead of the other two steps, which depend on the ranges it establishes.
    if (std::string problem = limitBreach(gs); !problem.empty()) {
        return problem;
    }
    for (std::string problem :
         {extentMismatch("isBack", gs.isBack, gs.sz), extentMismatch("sym", gs.sym, gs.sz, 6),
          extentMismatch("angles", gs.angles, gs.sz, 7)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    for (std::size_t i = 0; i < gs.lst.size(); ++i) {
        if (std::string problem = pathInconsistency(gs.lst[i], i, gs.sz); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

} // namespace lexidice
