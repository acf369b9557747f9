// BannerView: one advert banner. loadAd answers on a later frame (the real SDK answers
// from the network) with onAdLoaded or onAdFailedToLoad, on the main thread. The banner
// shows only while it is loaded, shown and not destroyed. Made by MobileAds::createBanner.
#pragma once

#include "ads/ad_request.h"
#include "ads/mobile_ads.h"

#include <functional>
#include <memory>
#include <string>

namespace ads {

class BannerView {
public:
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> onAdLoaded;
    /// Receives the SDK's message.
    std::function<void(const std::string& message)> onAdFailedToLoad;

    /// Starts loading `request`; its answer comes on the next frame. A load started while
    /// another is under way replaces it.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    /// Takes the banner off the screen for good; later calls do nothing.
    void destroy();

    const std::string& adUnitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return state_->loaded; }
    bool loading() const { return state_->loading; }
    bool shown() const { return shown_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class MobileAds;
    BannerView(MobileAds& sdk, std::string unitId, AdSize size, AdPosition position);

    /// What the pending answer needs; shared so that an answer for a view already gone
    /// finds nothing to do.
    struct State {
        BannerView* view = nullptr;
        bool loading = false;
        bool loaded = false;
        unsigned generation = 0;
    };
    void answer(unsigned generation);
    void updateStrip();

    MobileAds& sdk_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool shown_ = true;
    bool destroyed_ = false;
    std::shared_ptr<State> state_;
};

} // namespace ads
