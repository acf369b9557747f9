// The rows of one query, kept as the statement gave them and converted when a cell is read.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexidice::plugin {

/// Thrown by a cursor read outside its rows or columns, or after close().
class CursorError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// One value of a row in SQLite's own storage class. Integers and reals keep their number and
/// are made into text only when read as text; a text or blob keeps its bytes in the cursor's
/// text store. `integer` and `real` hold SQLite's conversions for every class but Text and
/// Blob whose bytes begin with a letter (SQLite reads those as 0, so they are never asked).
struct Cell {
    enum class Type : std::uint8_t { Null, Integer, Real, Text, Blob };
    std::int64_t integer = 0;
    double real = 0.0;
    std::uint32_t textOffset = 0; // Text and Blob: where the bytes start in the text store
    std::uint32_t textSize = 0;
    Type type = Type::Null;
};

/// A query's result, standing on its first row when it arrives. It owns its rows, so
/// it holds no database resources and outlives its statement, connection and plugin; it is
/// not locked, so one thread reads it at a time.
class Cursor {
public:
    /// `cells` holds the rows one after another, `columns` values each; `texts` holds the bytes
    /// of every Text and Blob cell.
    Cursor(int columns, std::vector<Cell> cells, std::string texts);

    bool isAfterLast() const;
    int getCount() const;
    /// Column values of the current row; `column` is 0-based. Throw CursorError when the
    /// cursor stands past its last row or the column does not exist. A cell may be read any
    /// number of times, as any type, in any order: reading never changes it.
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
    std::string texts_;
};

} // namespace lexidice::plugin
