// The rows of one query, copied out of SQLite before the answer is delivered.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexidice::plugin {

/// Thrown by a cursor read outside its rows or columns, or after close().
class CursorError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// One value of a row, with SQLite's own conversions to text, integer and real done
/// when the row was read.
struct Cell {
    std::string text; // empty for NULL
    std::int64_t integer = 0;
    double real = 0.0;
};

/// A query's result, standing on its first row when it arrives. It owns its rows, so
/// it holds no database resources; it is not locked, so one thread reads it at a time.
class Cursor {
public:
    /// `cells` holds the rows one after another, `columns` values each.
    Cursor(int columns, std::vector<Cell> cells);

    bool isAfterLast() const;
    int getCount() const;
    /// Column values of the current row; `column` is 0-based. Throw CursorError when the
    /// cursor stands past its last row or the column does not exist.
    std::string getString(int column) const;
    std::int32_t getInt(int column) const;
    float getFloat(int column) const;
    /// Advances one row; false once the cursor stands past the last row.
    bool moveToNext();
    /// Frees the rows; every later call throws CursorError.
    void close();

private:
    const Cell& cell(int column) const;

    int columns_;
    int rows_;
    int position_ = 0;
    bool closed_ = false;
    std::vector<Cell> cells_;
};

} // namespace lexidice::plugin
