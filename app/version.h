/*
 * Wraps the LEXIDICE_VERSION macro in a typed constant that needs no definition elsewhere.
 */
#pragma once

namespace lexidice {
inline constexpr const char* kVersion = LEXIDICE_VERSION;
}
