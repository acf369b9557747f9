/*
 * Hands out banner views and tracks which of them owns the App's banner strip. Views keep a
 * reference to this object and call back into it when destroyed, so it must outlive them.
 */
#include "ads/mobile_ads.h"

#include "ads/banner_view.h"
#include "engine/app.h"

namespace ads {

MobileAds::MobileAds(engine::App& app) : app_(app) {}

MobileAds::~MobileAds() {
    if (stripOwner_ != nullptr) {
        app_.banner().visible = false;
    }
}

bool MobileAds::initialize(const std::string& appId) {
    appId_ = appId;
    initialized_ = !failure_.has_value();
    return initialized_;
}

std::unique_ptr<BannerView> MobileAds::createBanner(const std::string& adUnitId, AdSize size,
                                                    AdPosition position) {
    auto view = std::unique_ptr<BannerView>(new BannerView(*this, adUnitId, size, position));
    stripOwner_ = view.get();
    engine::Banner& strip = app_.banner();
    strip.visible = false;
    strip.top = position == AdPosition::Top;
    strip.height = static_cast<float>(size.height);
    return view;
}

void MobileAds::releaseStrip(const BannerView& view) {
    // An earlier view that goes away must not hide the strip of the view that took over from it.
    if (stripOwner_ == &view) {
        stripOwner_ = nullptr;
        app_.banner().visible = false;
    }
}

} // namespace ads
