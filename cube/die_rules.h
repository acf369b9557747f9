// Pure rules of the letter field, kept apart from the objects so that they can be checked on
// their own: the wrap of a coordinate on the field's torus, the step from one tapped die to the
// next, the height bands that choose a turn's axis, and how a released press is read.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace lexidice {

/// A die's place on the field: x the column, y the row.
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// The name of the die of a cell: "c" + row + "_" + column.
std::string dieName(Cell cell);
/// The cell of a die from its name; nullopt when the name is not one of a die.
std::optional<Cell> parseDieName(std::string_view name);

/// Brings v (never below −sz) into 0 … sz − 1 on a field of size sz.
int wrapIndex(int v, int sz);

/// The step from die `a` to die `b` when `b` is the next die of a line on a field of size
/// `sz` whose edges wrap around; nullopt when `b` is not a neighbour of `a` on that torus.
/// Two taps on one die give the step (0, 0).
std::optional<glm::ivec2> lineStep(Cell a, Cell b, int sz);

/// Whether a press at world height `y` on a die centred at height `centre` turns it about
/// the horizontal axis (a vertical turn): the bands 0.4 … 1.5 above and 0.5 … 1.5 below.
bool isVerticalBand(float centre, float y);

enum class Release { Tap, Spin, Snap };
/// How a press released after `elapsed` seconds at `speed` pixels per second is read.
Release classifyRelease(float elapsed, float speed);

} // namespace lexidice
