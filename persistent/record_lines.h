// The lines of the records list: one line per record and column, with the rich-text
// colours that mark errors against their limit and time against its limit. The append forms
// write into a column's text in place, for lists of many records.
#pragma once

#include <cstdint>
#include <string>

namespace lexidice {

/// Numbers 1 … rcnt (or rcnt … 1 when `ascending` is false), one per line, zero-padded to the
/// digits of rcnt: 12 records give "01\n" … "12\n".
std::string recordNumberLines(std::int32_t rcnt, bool ascending);

/// Errors made, alone without a limit (elm −1), else "coe/elm" green below the limit, red at it.
std::string errorLine(std::int32_t coe, std::int32_t elm);
void appendErrorLine(std::string& out, std::int32_t coe, std::int32_t elm);

/// The direction arrows: rows and columns (15), or every direction.
std::string ruleLine(std::int32_t dir);
void appendRuleLine(std::string& out, std::int32_t dir);

/// A playing time: "hh:mm:ss" under a day, else "ddd hh:mm" (days, hours, minutes).
std::string durationText(std::int64_t seconds);
void appendDuration(std::string& out, std::int64_t seconds);

/// The playing time coloured by the share of its limit used (tlm −1: no limit).
std::string timeLine(std::int64_t tim, std::int32_t tlm);
void appendTimeLine(std::string& out, std::int64_t tim, std::int32_t tlm);

/// The finishing place, "cpp/pcn" when more than one player took part.
std::string positionLine(std::int32_t cpp, std::int32_t pcn);
void appendPositionLine(std::string& out, std::int32_t cpp, std::int32_t pcn);

} // namespace lexidice
