/*
 * Collects the test devices and extra parameters of an advert request; the adding methods return
 * the request itself, so calls can be chained.
 */
#include "ads/ad_request.h"

namespace ads {

AdRequest& AdRequest::addTestDevice(std::string id) {
    if (!id.empty()) {
        testDevices_.push_back(std::move(id));
    }
    return *this;
}

AdRequest& AdRequest::addExtra(std::string key, std::string value) {
    extras_[std::move(key)] = std::move(value);
    return *this;
}

std::optional<std::string> AdRequest::extra(const std::string& key) const {
    const auto it = extras_.find(key);
    if (it == extras_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace ads
