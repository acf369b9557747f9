// Running one SQL statement with bound text values on a connection.
#pragma once

#include "plugin/handles.h"

#include <optional>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

namespace lexidice::plugin {

/// Runs a query and keeps every row in a cursor, its values unconverted. Returns SQLite's message
/// on failure.
std::optional<std::string> runQuery(sqlite3* db, const std::string& sql,
                                    const std::vector<std::string>& args, CursorHandle& cursor);

/// Carries out a statement, dropping any rows. Returns SQLite's message on failure.
std::optional<std::string> runStatement(sqlite3* db, const std::string& sql,
                                        const std::vector<std::string>& args);

} // namespace lexidice::plugin
