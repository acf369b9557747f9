// Where the lobby learns this device's own IPv4 addresses, for the host to show. Tests hand the
// lobby a list of their own; the system's list only reads the interfaces and sends nothing.
#pragma once

#include <string>
#include <vector>

namespace lexidice {

class AddressSource {
public:
    virtual ~AddressSource() = default;
    /// The device's IPv4 addresses as dotted texts, in the system's order.
    virtual std::vector<std::string> addresses() = 0;
};

/// The addresses of the device's network interfaces (getifaddrs): no name is looked up.
class InterfaceAddresses : public AddressSource {
public:
    std::vector<std::string> addresses() override;
};

/// A fixed list.
class FixedAddresses : public AddressSource {
public:
    explicit FixedAddresses(std::vector<std::string> list) : list_(std::move(list)) {}
    std::vector<std::string> addresses() override { return list_; }

private:
    std::vector<std::string> list_;
};

} // namespace lexidice
