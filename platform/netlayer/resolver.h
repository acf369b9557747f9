// Resolver: turns the host text a player typed (an IPv4 address or a host name) into an IPv4
// address. The node asks it once per connect; tests hand the node one that never looks a name up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace netlayer {

/// Four bytes in the order they are written ("127.0.0.1" is {127, 0, 0, 1}).
using Ipv4 = std::array<std::uint8_t, 4>;

/// The address of a dotted IPv4 text; nullopt for anything else.
std::optional<Ipv4> parseIpv4(const std::string& text);

class Resolver {
public:
    virtual ~Resolver() = default;
    /// The address of `host`; nullopt when it does not resolve.
    virtual std::optional<Ipv4> resolve(const std::string& host) = 0;
};

/// Numeric addresses as they are; any other text through the system's name lookup.
class SystemResolver : public Resolver {
public:
    std::optional<Ipv4> resolve(const std::string& host) override;
};

/// Numeric addresses only: a name never resolves.
class NumericResolver : public Resolver {
public:
    std::optional<Ipv4> resolve(const std::string& host) override { return parseIpv4(host); }
};

} // namespace netlayer
