// The names the match-state stream uses for its library and classes, shared by the encoder and
// the decoder (files and bytes are read only by this system, so these two agree and nothing
// else needs to). Internal to match_state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexidice::schema {

inline constexpr const char* kLibrary = "lexidice";
inline constexpr const char* kState = "GameState";
inline constexpr const char* kPath = "Path";
inline constexpr const char* kPathArray = "Path[]";
inline constexpr const char* kVector = "Vector3";
inline constexpr const char* kVectorGrid = "Vector3[,,]";
inline constexpr const char* kList = "System.Collections.Generic.List`1[[Path, lexidice]]";
inline constexpr const char* kBoolGrid = "System.Boolean[,]";
inline constexpr const char* kCharGrid = "System.Char[,,]";

/// Capacity of the platform's generic list after `count` appends to an empty list: none while
/// empty, then 4, doubling whenever it is full.
inline std::int32_t listCapacity(std::size_t count) {
    if (count == 0) {
        return 0;
    }
    std::size_t capacity = 4;
    while (capacity < count) {
        capacity *= 2;
    }
    return static_cast<std::int32_t>(capacity);
}

} // namespace lexidice::schema
