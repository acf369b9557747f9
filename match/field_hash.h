// The field pattern hash: identifies a field by its laid words.
#pragma once

#include "match/path.h"

#include <span>
#include <string>

namespace lexidice {

/// MD5 of the stream of the laid paths of `lst` (isExtra false, in `lst` order, every isSeen
/// written false) as a list, as 32 lower-case hex digits. Depends on each laid path's word, cells,
/// face, user and length and on their order, not on which were found or on extra words.
/// Throws nrbf::WriteError for a word that is not UTF-8.
std::string checksum(std::span<const Path> lst);

} // namespace lexidice
