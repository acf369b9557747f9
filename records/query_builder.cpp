/*
 * Turns the screen's choices into SQL text: buildWhere joins one fragment per pair of choices into
 * a filter, and pressSort picks one of a column's two orderings. The fragments fit together only
 * in buildWhere's order, because those before the error limit end in "and " and that one does not.
 * Bound values go into args in the same order as their question marks. Nothing here keeps state;
 * the flags belong to the caller.
 */
#include "records/query_builder.h"

#include <array>
#include <string>

namespace lexidice {

namespace {

const char* gameTypeText(const QueryChoices& c) {
    if (c.issingleplayer && c.ismultiplayer) {
        return "pcn>=1 and ";
    }
    return c.ismultiplayer ? "pcn>1 and " : "pcn==1 and ";
}

// With both directions off this gives the same text as 255 alone, since isdir15 is tested first;
// switchUnderRule refuses the step that would lead there.
const char* directionText(const QueryChoices& c) {
    if (!c.isdir15) {
        return " dir=255 and ";
    }
    return c.isdir255 ? "(dir==15 or dir==255) and " : "dir=15 and ";
}

const char* timeLimitText(const QueryChoices& c) {
    if (!c.timlim) {
        return " tlm=-1 and ";
    }
    return c.notimlim ? " tlm>=-1 and " : " tlm>-1 and ";
}

const char* errorLimitText(const QueryChoices& c) {
    if (!c.errlim) {
        return " elm=-1 ";
    }
    return c.noerrlim ? " elm>=-1 " : " elm>-1 ";
}

constexpr std::array<SortColumn, 8> kColumns{{
    {"otry", "otryt", " order by _rowid_ asc ", " order by _rowid_ desc "},
    {"oscores", "oscorest", " order by sc asc ", " order by sc desc "},
    {"onames", "onamest", " order by nm asc ", " order by nm desc "},
    {"osize", "osizet", " order by sz asc ", " order by sz desc "},
    {"oerrors", "oerrorst", " order by coe asc ", " order by coe desc "},
    // The ascending time order has no trailing space; the statement ends there, so it reads the
    // same.
    {"otime", "otimet", " order by tim asc", " order by tim desc "},
    {"orules", "orulest", " order by dir asc ", " order by dir desc "},
    {"opos", "opost", " order by pcn asc ", " order by pcn desc "},
}};

} // namespace

WhereClause buildWhere(const QueryChoices& choices, const std::optional<std::string>& player) {
    WhereClause out{" where ", {}};
    if (player) {
        out.where += "nm=? and ";
        out.args.push_back(*player);
    }
    out.where += gameTypeText(choices);
    out.where += directionText(choices);
    out.where += timeLimitText(choices);
    out.where += errorLimitText(choices);
    // The "and" stands in front here, so the filter also ends correctly when no word set is
    // chosen.
    if (choices.wordset) {
        out.where += "and wst=? ";
        out.args.push_back(std::to_string(*choices.wordset));
    }
    return out;
}

bool switchUnderRule(bool& flag, bool partner) {
    if (flag && !partner) {
        return false;
    }
    flag = !flag;
    return true;
}

std::span<const SortColumn> sortColumns() {
    return kColumns;
}

const SortColumn* sortColumn(std::string_view request) {
    for (const SortColumn& c : kColumns) {
        if (c.request == request) {
            return &c;
        }
    }
    return nullptr;
}

// With `flag` true, a press on "oscores" clears it and returns " order by sc desc " with "↑"; the
// next press sets it and returns " order by sc asc " with "↓".
SortStep pressSort(const SortColumn& column, bool& flag) {
    const bool wasDescendingNext = flag;
    flag = !flag;
    return SortStep{std::string(flag ? column.ascending : column.descending),
                    wasDescendingNext ? "↑" : "↓"};
}

} // namespace lexidice
