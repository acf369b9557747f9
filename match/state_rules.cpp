#include "match/state_rules.h"

#include <cstddef>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace lexidice {
namespace {

template <class A, class... E>
std::string extentMismatch(const char* name, const std::optional<A>& array, std::int32_t sz,
                           E... tail) {
    if (!array) {
        return {};
    }
    const auto n = static_cast<std::size_t>(sz);
    const typename A::Extents expected{n, n, static_cast<std::size_t>(tail)...};
    if (array->extents() == expected) {
        return {};
    }
    return fmt::format("{} is {} but sz is {}", name, fmt::join(array->extents(), " x "), sz);
}

std::string pathInconsistency(const Path& path, std::size_t index, std::int32_t sz) {
    if (path.x.size() != path.y.size()) {
        return fmt::format("lst[{}] has {} columns and {} rows", index, path.x.size(),
                           path.y.size());
    }
    if (path.ptr < 0 || static_cast<std::size_t>(path.ptr) > path.x.size()) {
        return fmt::format("lst[{}].ptr {} is outside 0 to {}", index, path.ptr, path.x.size());
    }
    if (path.face < 0 || path.face > 6) {
        return fmt::format("lst[{}].face {} is outside 0 to 6", index, path.face);
    }
    for (std::size_t i = 0; i < path.x.size(); ++i) {
        if (path.x[i] < 0 || path.x[i] >= sz || path.y[i] < 0 || path.y[i] >= sz) {
            return fmt::format("lst[{}] cell {} ({}, {}) is off the {} x {} field", index, i,
                               path.x[i], path.y[i], sz, sz);
        }
    }
    return {};
}

} // namespace

std::string findStateInconsistency(const GameState& gs) {
    if (gs.sz < 0 || gs.sz > kLargestField) {
        return fmt::format("sz {} is outside 0 to {}", gs.sz, kLargestField);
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
