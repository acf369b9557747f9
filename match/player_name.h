// A player's name as it is stored and shown.
#pragma once

#include <string>

namespace lexidice {

/// The name as stored and shown: every letter upper case by Unicode's one-for-one mapping
/// (so "straße" becomes "STRAẞE", not "STRASSE"), bytes that are no UTF-8 as they are.
std::string upperName(std::string name);

} // namespace lexidice
