// The connection's own `like`, for the field generator's searches: the same answers as
// SQLite's built-in LIKE (ASCII letters fold, '%' and '_' wildcards, ESCAPE, NULLs, the
// pattern-length limit, malformed UTF-8), but a constant pattern is looked at once per
// statement rather than once per row.
#pragma once

#include <cstdint>
#include <sqlcipher/sqlite3.h>

namespace lexidice::plugin {

/// Registers like(pattern, text) and like(pattern, text, escape) on `db`; SQLite's code.
int registerLike(sqlite3* db);

/// SQLite's matching rule on zero-terminated UTF-8, `escape` 0 for none: true on a match.
bool likeMatches(const unsigned char* pattern, const unsigned char* text, std::uint32_t escape);

} // namespace lexidice::plugin
