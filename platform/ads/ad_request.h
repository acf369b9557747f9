// AdRequest: what a banner asks the advertising network for: the test devices that must
// only ever get test adverts, and extra key-value parameters ("npa" = "1" asks for
// adverts that are not personalised).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ads {

class AdRequest {
public:
    /// Adds a device id that gets test adverts only; an empty id is ignored.
    AdRequest& addTestDevice(std::string id);
    /// Sets an extra parameter; a later value for the same key replaces the earlier one.
    AdRequest& addExtra(std::string key, std::string value);

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }
    /// The extra parameter `key`, or nullopt when the request has none.
    std::optional<std::string> extra(const std::string& key) const;

private:
    std::vector<std::string> testDevices_;
    std::map<std::string, std::string> extras_;
};

} // namespace ads
