// The lobby's pure rules: the captions of the server settings and of the settings tiles, the
// port field, the choice of the address a host shows, the client error text and the next free
// player colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexidice::lobby {

/// "COUNT OF PLAYERS 3".
std::string playerCountCaption(int players);
/// A time slider value raised to the next multiple of 5 (a multiple stays); ≤ 0 stays as it is.
int roundUpMinutes(int minutes);
/// "TIME 0:10:00"; 0 or less reads "TIME -:--:--".
std::string timeCaption(int minutes);
/// "ERRORS 4"; 0 or less reads "ERRORS -".
std::string errorsCaption(int errors);
/// "SIZE 5x5".
std::string sizeCaption(int n);
/// "DENSITY 15%": the whole part of density × 100.
std::string densityCaption(float density);

/// The texts of the seven settings tiles.
std::string seatsTile(int seats);
std::string sizeTile(int n);
std::string densityTile(float density);
/// "TIMELIM\n0:25:00"; 0 reads "TIMELIM\n- : -- : --".
std::string timeTile(float minutes);
/// "ERORRS\n3"; 0 reads "ERORRS\n-".
std::string errorsTile(int errors);

/// The port a port field's text stands for: nullopt when the text changes nothing (empty) or
/// is no whole decimal number; above 65535 it is 65535.
std::optional<std::uint16_t> portFromText(const std::string& text);

inline constexpr const char* kNoAddress = "Turn on WiFi & click IP";
/// The address a host shows of its own IPv4 addresses (dotted texts, in the system's order):
/// the first with "192.168.", else the first other private one (10/8, 172.16/12), else
/// kNoAddress.
std::string chooseHostAddress(const std::vector<std::string>& addresses);

/// "timeout" for 6, "server not found" for 11, else the code in decimal.
std::string clientErrorText(int code);

/// The colour index a colour request gives: from the one after `current` (−1, no colour yet,
/// counts as 0) on, the first that `inUse` (the held indices, the requester's own among them)
/// does not hold, by repeated scans of the list. nullopt when every colour is held: the
/// present colour stays.
std::optional<int> nextColorIndex(const std::vector<int>& inUse, int current, int colorCount);

} // namespace lexidice::lobby
