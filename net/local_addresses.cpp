/*
 * Lists the IPv4 addresses of the network interfaces as dotted text, loopback included; a failed
 * system call gives an empty list.
 */
#include "net/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace lexidice {

std::vector<std::string> InterfaceAddresses::addresses() {
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return out;
    }
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // An interface can come without an address, so the null test must precede the family test.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
            out.emplace_back(text);
        }
    }
    ::freeifaddrs(list);
    return out;
}

} // namespace lexidice
