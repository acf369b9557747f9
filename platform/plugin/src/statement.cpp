#include "statement.h"

#include "plugin/cursor.h"

#include <fmt/format.h>
#include <limits>
#include <memory>
#include <string_view>

namespace lexidice::plugin {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

// A request is exactly one statement: text after it would otherwise be dropped unseen.
std::optional<std::string> checkNothingFollows(sqlite3* db, const char* tail) {
    sqlite3_stmt* next = nullptr;
    if (sqlite3_prepare_v2(db, tail, -1, &next, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    if (next != nullptr) {
        sqlite3_finalize(next);
        return std::string("a request carries one statement, this one has more");
    }
    return std::nullopt;
}

std::optional<std::string> prepare(sqlite3* db, const std::string& sql,
                                   const std::vector<std::string>& args, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &raw, &tail) !=
        SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    out.reset(raw);
    if (!out) {
        return std::string("the request holds no statement");
    }
    if (auto failure = checkNothingFollows(db, tail)) {
        return failure;
    }
    const int placeholders = sqlite3_bind_parameter_count(raw);
    if (static_cast<std::size_t>(placeholders) != args.size()) {
        // Unbound placeholders would silently read as NULL and match nothing.
        return fmt::format("{} bound values for {} placeholders", args.size(), placeholders);
    }
    for (int i = 0; i < placeholders; ++i) {
        const std::string& value = args[static_cast<std::size_t>(i)];
        // The strings outlive the statement's steps, so SQLite need not copy them.
        if (sqlite3_bind_text(raw, i + 1, value.data(), static_cast<int>(value.size()),
                              SQLITE_STATIC) != SQLITE_OK) {
            return sqlite3_errmsg(db);
        }
    }
    return std::nullopt;
}

// SQLite reads a text that begins with a letter as the number 0; words always do, and
// skipping their conversions keeps large word lists cheap to keep.
bool beginsWithLetter(std::string_view bytes) {
    const char first = bytes.empty() ? '0' : bytes.front();
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

// Keeps one value as SQLite holds it. Numbers are never made into text here (the cursor does
// that when a caller asks for text); a text's bytes are copied before any conversion could
// move SQLite's copy of them.
std::optional<std::string> keepCell(sqlite3_stmt* stmt, int column, std::vector<Cell>& cells,
                                    std::string& texts) {
    Cell& cell = cells.emplace_back();
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        cell.type = Cell::Type::Integer;
        break;
    case SQLITE_FLOAT:
        cell.type = Cell::Type::Real;
        break;
    default: {
        const bool blob = sqlite3_column_type(stmt, column) == SQLITE_BLOB;
        const void* data =
            blob ? sqlite3_column_blob(stmt, column) : sqlite3_column_text(stmt, column);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
        if (texts.size() + size > std::numeric_limits<std::uint32_t>::max()) {
            return std::string("the result's texts exceed 4 GiB");
        }
        cell.type = blob ? Cell::Type::Blob : Cell::Type::Text;
        cell.textOffset = static_cast<std::uint32_t>(texts.size());
        cell.textSize = static_cast<std::uint32_t>(size);
        texts.append(static_cast<const char*>(data), size);
        if (beginsWithLetter(std::string_view(texts).substr(cell.textOffset))) {
            return std::nullopt;
        }
        break;
    }
    }
    cell.integer = sqlite3_column_int64(stmt, column);
    cell.real = sqlite3_column_double(stmt, column);
    return std::nullopt;
}

} // namespace

std::optional<std::string> runQuery(sqlite3* db, const std::string& sql,
                                    const std::vector<std::string>& args, CursorHandle& cursor) {
    StatementPtr stmt;
    if (auto failure = prepare(db, sql, args, stmt)) {
        return failure;
    }
    const int columns = sqlite3_column_count(stmt.get());
    std::vector<Cell> cells;
    std::string texts;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (auto failure = keepCell(stmt.get(), c, cells, texts)) {
                return failure;
            }
        }
    }
    if (rc != SQLITE_DONE) {
        return sqlite3_errmsg(db);
    }
    cursor = std::make_shared<Cursor>(columns, std::move(cells), std::move(texts));
    return std::nullopt;
}

std::optional<std::string> runStatement(sqlite3* db, const std::string& sql,
                                        const std::vector<std::string>& args) {
    StatementPtr stmt;
    if (auto failure = prepare(db, sql, args, stmt)) {
        return failure;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        return sqlite3_errmsg(db);
    }
    return std::nullopt;
}

} // namespace lexidice::plugin
