#include "plugin/cursor.h"

#include <fmt/format.h>
#include <utility>

namespace lexidice::plugin {

Cursor::Cursor(int columns, std::vector<Cell> cells)
    : columns_(columns), rows_(columns > 0 ? static_cast<int>(cells.size()) / columns : 0),
      cells_(std::move(cells)) {}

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
    return cell(column).text;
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
    if (position_ < rows_) {
        ++position_;
    }
    return position_ < rows_;
}

void Cursor::close() {
    closed_ = true;
    cells_ = {};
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
    return cells_[static_cast<std::size_t>(position_ * columns_ + column)];
}

} // namespace lexidice::plugin
