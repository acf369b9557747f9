// The match-state stream: a GameState as a binary object stream (nrbf), the form of saved-game
// files and of the bytes the host sends to each client.
//
// Graph: a GameState class object with its members in declaration order; strings as string
// objects, each distinct text once (later uses refer to it); `lst` as the platform's generic
// list (`_items` an array of Path references as long as the list's capacity, unused slots null,
// `_size`, `_version`); every 3-vector through the vector surrogate, a struct of Singles x, y, z;
// `isBack`, `sym` and `angles` as rectangular arrays, `preview` and the path cells as
// single-dimensional primitive arrays.
//
// Reading accepts every form a conforming writer may give the same graph (vectors inline or by
// reference, strings repeated or referred to, null runs or single nulls, references forward or
// back, `_items` typed or as an object array) and checks the state's rules (state_rules.h).
#pragma once

#include "match/game_state.h"
#include "nrbf/document.h"
#include "nrbf/format_error.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace lexidice {

/// Where Serialize reports a failure; the match controller passes its log.
using LogSink = std::function<void(std::string_view)>;

/// The object graph of `gs`, owning copies of its values. Throws nrbf::WriteError when `gs`
/// breaks the state's rules.
nrbf::Document stateDocument(const GameState& gs);

/// The state a graph holds. Throws nrbf::FormatError naming the member and its record's offset.
GameState stateFromDocument(const nrbf::Document& doc);

/// The stream of `gs`. Throws nrbf::WriteError (a string that is not UTF-8, a lone surrogate in
/// `sym`, a broken rule).
nrbf::Bytes writeState(const GameState& gs);

/// The state in a stream. Throws nrbf::FormatError; an empty input is the error "empty stream".
GameState readState(std::span<const std::uint8_t> bytes);

/// The stream whose root is a list of `paths`, laid out as `lst` is inside a state.
nrbf::Bytes writePathList(std::span<const Path> paths);

/// The stream of one state as bytes, for the host's answer and for saving. A failure is logged as
/// "exception " followed by the failure and gives no bytes.
std::optional<nrbf::Bytes> Serialize(const GameState& toSerialize, const LogSink& log);

} // namespace lexidice
