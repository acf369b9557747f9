/*
 * Turns host text into four address bytes, trying the dotted form first so that a numeric address
 * costs no name lookup.
 */
#include "resolver.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace netlayer {

std::optional<Ipv4> parseIpv4(const std::string& text) {
    in_addr addr{};
    if (inet_pton(AF_INET, text.c_str(), &addr) != 1) {
        return std::nullopt;
    }
    Ipv4 out{};
    // s_addr is already in network order, so a plain copy gives the bytes as written, without
    // swapping.
    std::memcpy(out.data(), &addr.s_addr, 4);
    return out;
}

std::optional<Ipv4> SystemResolver::resolve(const std::string& host) {
    if (auto numeric = parseIpv4(host)) {
        return numeric;
    }
    if (host.empty()) {
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    Ipv4 out{};
    // The first result wins; its bytes are copied out before freeaddrinfo releases the list.
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(out.data(), &in->sin_addr.s_addr, 4);
    freeaddrinfo(found);
    return out;
}

} // namespace netlayer
