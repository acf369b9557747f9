// The records screen's query builder: the filter text of the listing statements built from the
// screen's choices, the pairs of choices of which one must stay on, and the column orderings.
// Pure functions, so that the texts can be checked without a screen or a database.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexidice {

/// The filter choices of the query builder panel; every pair starts with both on.
struct QueryChoices {
    bool issingleplayer = true;
    bool ismultiplayer = true;
    bool isdir15 = true;
    bool isdir255 = true;
    bool timlim = true;
    bool notimlim = true;
    bool errlim = true;
    bool noerrlim = true;
    /// Only records of this word set (`wst`); none: every set.
    std::optional<int> wordset;
};

/// A filter text and the values bound to its placeholders, in order.
struct WhereClause {
    std::string where;
    std::vector<std::string> args;
};

/// The filter for `choices`; with a player, the condition on `nm` binds the name (never part of
/// the text), and a chosen word set binds its number after it.
WhereClause buildWhere(const QueryChoices& choices, const std::optional<std::string>& player);

/// Flips `flag` unless that would leave it and `partner` both off; false when refused.
bool switchUnderRule(bool& flag, bool partner);

/// One sortable column: its request, the caption that shows the arrow, and the two orderings.
struct SortColumn {
    std::string_view request;
    std::string_view caption;
    std::string_view ascending;
    std::string_view descending;
};

/// The eight sortable columns, in the order of the screen's headers.
std::span<const SortColumn> sortColumns();
/// The column sorted by `request`; null when the request sorts nothing.
const SortColumn* sortColumn(std::string_view request);

/// The result of a press on a column header.
struct SortStep {
    std::string orderby;
    std::string arrow; ///< "↑" for a descending order, "↓" for an ascending one
};

/// Flips the column's `flag` (true: the next press sorts descending) and gives the new ordering.
SortStep pressSort(const SortColumn& column, bool& flag);

} // namespace lexidice
