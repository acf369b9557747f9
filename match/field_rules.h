// The arithmetic of a match that needs no engine: wrapping along a face, the line
// directions, the scoring table, the clock's text and colour band, counters and times that
// never wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lexidice {

/// Brings a coordinate along a face into 0 … n − 1 (v is never below −(n − 1)).
int wrapCoord(int v, int n);
/// The start of a line moved one step of `d`: below 0 becomes n − 1, else (p + d) mod n.
int stepStart(int p, int d, int n);

struct LineStep {
    int dx = 0; ///< column step
    int dy = 0; ///< row step
};
/// Direction k (0–3 along rows and columns, 4–7 the diagonals) as a step.
LineStep lineDirection(int k);

/// Points for verdict `result` ('1', 'F', '2', '0', '3') on a word of `length` letters under
/// scoring rule `rule`; only "DEFAULT" scores.
std::int32_t rulePoints(const std::string& rule, char16_t result, std::size_t length);

/// Elapsed play time as the clock shows it: "1d 01:00" from a day on, else "00:05:00".
std::string clockText(double seconds);

/// Which colour the clock takes: no limit or the first quarter, the second, the third,
/// the last quarter, or time is up. `Keep` when nothing is to change (no time counted yet).
enum class ClockBand { Far, BeforeMiddle, Middle, NearEnd, TimeUp, Keep };
ClockBand clockBand(double elapsedSeconds, float limitMinutes);
/// The seconds of a time limit given in minutes; the clock's band turns `TimeUp` there.
double limitSeconds(float limitMinutes);

/// `count` + 1, staying at the largest int32 instead of wrapping round.
std::int32_t saturatedIncrement(std::int32_t count);

/// Seconds or minutes as a whole number for the record: the fraction dropped, a value beyond
/// int32 held at its end, NaN as 0.
std::int32_t wholeForRecord(double value);

/// The triangle wave that rises from 0 to `length` and falls back with slope 1.
float triangleWave(float t, float length);

} // namespace lexidice
