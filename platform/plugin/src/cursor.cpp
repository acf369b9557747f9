/*
 * Serves a finished query's cells from memory, with no further call on the statement that produced
 * them. The cell getters all go through cell(), which checks for a closed cursor, then the row,
 * then the column, and they convert the cell it returns. A reader takes the current row's columns
 * and calls moveToNext() until it returns false.
 */
#include "plugin/cursor.h"

#include <fmt/format.h>
#include <sqlcipher/sqlite3.h>
#include <utility>

namespace lexidice::plugin {

namespace {

// SQLite's own rendering of a real as text ("%!.15g": 15 significant digits, always a
// decimal point or an exponent), so that a lazily made text equals sqlite3_column_text's.
std::string realText(double value) {
    char buffer[64];
    sqlite3_snprintf(static_cast<int>(sizeof buffer), buffer, "%!.15g", value);
    return buffer;
}

} // namespace

// Three columns and six cells make two rows; a result without columns counts as zero rows, which
// also avoids dividing by zero. The count is taken before the cells are moved because rows_ is
// declared ahead of cells_.
Cursor::Cursor(int columns, std::vector<Cell> cells, std::string texts)
    : columns_(columns), rows_(columns > 0 ? static_cast<int>(cells.size()) / columns : 0),
      cells_(std::move(cells)), texts_(std::move(texts)) {}

bool Cursor::isAfterLast() const {
    if (closed_) {
        throw CursorError("cursor is closed");
    }
    return position_ >= rows_;
}

int Cursor::getCount() const {
    if (closed_) {
        throw CursorError("cursor is closed");
    }
    return rows_;
}

std::string Cursor::getString(int column) const {
    const Cell& c = cell(column);
    switch (c.type) {
    case Cell::Type::Integer:
        return fmt::format("{}", c.integer);
    case Cell::Type::Real:
        return realText(c.real);
    case Cell::Type::Text:
    case Cell::Type::Blob:
        return texts_.substr(c.textOffset, c.textSize);
    // A null reads as an empty string, so getString() alone cannot tell it from empty text.
    case Cell::Type::Null:
        break;
    }
    return {};
}

std::int32_t Cursor::getInt(int column) const {
    // As sqlite3_column_int: the low 32 bits of the 64-bit value.
    return static_cast<std::int32_t>(cell(column).integer);
}

float Cursor::getFloat(int column) const {
    return static_cast<float>(cell(column).real);
}

bool Cursor::moveToNext() {
    if (closed_) {
        throw CursorError("cursor is closed");
    }
    // The position stops at rows_: with two rows it goes 0, 1, 2 and stays there, however often
    // this is called.
    if (position_ < rows_) {
        ++position_;
    }
    return position_ < rows_;
}

void Cursor::close() {
    closed_ = true;
    cells_ = {};
    texts_ = {};
}

const Cell& Cursor::cell(int column) const {
    if (closed_) {
        throw CursorError("cursor is closed");
    }
    if (position_ >= rows_) {
        throw CursorError(
            fmt::format("row {} requested, the cursor has {} rows", position_, rows_));
    }
    if (column < 0 || column >= columns_) {
        throw CursorError(
            fmt::format("column {} requested, the cursor has {} columns", column, columns_));
    }
    // Rows lie end to end, so row 2, column 1 of a three-column result is cell 7.
    return cells_[static_cast<std::size_t>(position_ * columns_ + column)];
}

} // namespace lexidice::plugin
