#include "statement.h"

#include "plugin/cursor.h"

#include <fmt/format.h>
#include <memory>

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

Cell readCell(sqlite3_stmt* stmt, int column) {
    Cell cell;
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) {
        return cell;
    }
    if (type == SQLITE_TEXT) {
        // Copied first: the text is ours before any conversion below could move SQLite's.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        cell.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        // SQLite reads a text that begins with a letter as the number 0; words always do,
        // and skipping their conversions keeps large word lists cheap to copy.
        const char first = cell.text.empty() ? '0' : cell.text.front();
        if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
            return cell;
        }
        cell.integer = sqlite3_column_int64(stmt, column);
        cell.real = sqlite3_column_double(stmt, column);
        return cell;
    }
    // Numbers first, text last: making the text may change how SQLite holds the value.
    cell.integer = sqlite3_column_int64(stmt, column);
    cell.real = sqlite3_column_double(stmt, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    cell.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    return cell;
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
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            cells.push_back(readCell(stmt.get(), c));
        }
    }
    if (rc != SQLITE_DONE) {
        return sqlite3_errmsg(db);
    }
    cursor = std::make_shared<Cursor>(columns, std::move(cells));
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
