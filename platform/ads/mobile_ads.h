// MobileAds: the advertising SDK of one App (the stand-in). It is initialised with the
// application id, makes banner views and records every request they load, so that tests
// and headless runs can check what was asked. It never uses the network.
//
// A loaded banner shows a house advert for the game: the icon and a line of text in the
// App's banner strip (engine::Banner). One banner view owns the strip at a time, the one
// made last; views made earlier no longer draw.
#pragma once

#include "ads/ad_request.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace ads {

class BannerView;

/// The SDK's standard banner: 320 × 50 density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize banner() { return {}; }
};

enum class AdPosition { Top, Bottom };

/// What the house advert shows.
struct HouseAd {
    std::string image = "Icons/lexidice";
    std::string text = "LEXIDICE - turn the dice, trace the words";
};

class MobileAds {
public:
    explicit MobileAds(engine::App& app);
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    /// Starts the SDK for `appId`. False when it refuses (see failWith); requests may
    /// still be made, as the real SDK allows.
    bool initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    /// A new banner view for `adUnitId`; it takes over the banner strip, hidden.
    std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position);

    /// Every request loaded into a banner view, oldest first.
    const std::vector<AdRequest>& requests() const { return requests_; }

    /// Makes initialisation and every later load fail with `message` (no network, no fill,
    /// …); nullopt goes back to succeeding.
    void failWith(std::optional<std::string> message) { failure_ = std::move(message); }
    const std::optional<std::string>& failure() const { return failure_; }

    HouseAd houseAd;

    // Used by BannerView.
    engine::App& app() const { return app_; }
    void recordRequest(const AdRequest& request) { requests_.push_back(request); }
    bool ownsStrip(const BannerView& view) const { return stripOwner_ == &view; }
    void releaseStrip(const BannerView& view);

private:
    engine::App& app_;
    std::string appId_;
    bool initialized_ = false;
    std::optional<std::string> failure_;
    std::vector<AdRequest> requests_;
    const BannerView* stripOwner_ = nullptr;
};

} // namespace ads
