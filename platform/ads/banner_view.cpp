/*
 * Runs a banner's load and keeps the App's strip in step with it. loadAd records the request and
 * starts a one-frame task; answer then reads the SDK's failure setting, updates the loaded state
 * and the strip, and calls the matching callback. show, hide and answer go through updateStrip,
 * which draws only for the view that owns the strip.
 */
#include "ads/banner_view.h"

#include "engine/app.h"
#include "engine/task.h"

namespace ads {

namespace {

/// The load's answer, a frame later.
engine::Task answerNextFrame(std::function<void()> deliver) {
    co_await engine::NextFrame{};
    deliver();
}

} // namespace

BannerView::BannerView(MobileAds& sdk, std::string unitId, AdSize size, AdPosition position)
    : sdk_(sdk), unitId_(std::move(unitId)), size_(size), position_(position),
      state_(std::make_shared<State>()) {
    state_->view = this;
}

BannerView::~BannerView() {
    destroy();
}

void BannerView::loadAd(const AdRequest& request) {
    if (destroyed_) {
        return;
    }
    sdk_.recordRequest(request);
    state_->loading = true;
    // A second loadAd before the answer raises this from 1 to 2; the first task then arrives with
    // 1 and answer drops it.
    const unsigned generation = ++state_->generation;
    std::weak_ptr<State> weak = state_;
    // The view or a newer load may have taken this one's place by then.
    sdk_.app().tasks().start(nullptr, answerNextFrame([weak, generation] {
                                 if (auto s = weak.lock(); s && s->view != nullptr) {
                                     s->view->answer(generation);
                                 }
                             }));
}

void BannerView::answer(unsigned generation) {
    if (destroyed_ || generation != state_->generation) {
        return;
    }
    state_->loading = false;
    // The failure is read when the answer arrives, so a failWith call made after loadAd still
    // decides the outcome.
    if (const auto& failure = sdk_.failure()) {
        state_->loaded = false;
        updateStrip();
        if (onAdFailedToLoad) {
            onAdFailedToLoad(*failure);
        }
        return;
    }
    state_->loaded = true;
    updateStrip();
    if (onAdLoaded) {
        onAdLoaded();
    }
}

void BannerView::show() {
    shown_ = true;
    updateStrip();
}

void BannerView::hide() {
    shown_ = false;
    updateStrip();
}

void BannerView::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    // After an explicit destroy the state lives on with the view object, so a pending task can
    // still lock it; the null pointer stops the task there.
    state_->view = nullptr;
    state_->loading = false;
    sdk_.releaseStrip(*this);
}

void BannerView::updateStrip() {
    if (destroyed_ || !sdk_.ownsStrip(*this)) {
        return;
    }
    engine::Banner& strip = sdk_.app().banner();
    strip.visible = shown_ && state_->loaded;
    strip.image = sdk_.houseAd.image;
    strip.text = sdk_.houseAd.text;
}

} // namespace ads
