/*
 * Runs the sound, graphics quality and advert banner of the game from one persistent component.
 * start() applies the stored quality, initialises the advertising SDK and starts a task that
 * requests the banner a frame later. Screens can call setBannerShown before or after that request,
 * because the choice is kept in bannerShownByScreen and read when the view is made. Sound and
 * quality changes are written to the preferences as well as shown on the screen's widgets.
 */
#include "persistent/settings.h"

#include "ads/banner_view.h"
#include "ads/mobile_ads.h"
#include "engine/app.h"
#include "engine/scene/audio_source.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "persistent/ad_config.h"
#include "persistent/sound_level.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexidice {

Settings::Settings() {
    const AdConfig config = buildAdConfig();
    appId = config.appId;
    adUnitId = config.bannerUnitId;
    testDevices = config.testDevices;
    expose("to_menu", &Settings::to_menu);
}

Settings::Settings(const Settings& other)
    : PersistentSingleton<Settings>(other), appId(other.appId), adUnitId(other.adUnitId),
      testDevices(other.testDevices) {}

Settings::~Settings() {
    // The banner view reaches into the SDK as it goes, so it goes first.
    bv.reset();
}

void Settings::onFirstAwake() {
    // The menu builds the object with the two sources after this component; pick them up
    // here when a screen file carries them already.
    if (as_amb == nullptr || as_fx == nullptr) {
        // Order on the object decides the role: the first source is the ambient one, the second
        // the effects one. A pointer already set is left alone.
        std::vector<engine::AudioSource*> sources =
            gameObject().getComponents<engine::AudioSource>();
        if (as_amb == nullptr && !sources.empty()) {
            as_amb = sources[0];
        }
        if (as_fx == nullptr && sources.size() > 1) {
            as_fx = sources[1];
        }
    }
}

ads::MobileAds& Settings::mobileAds() {
    return advertising(app());
}

ads::MobileAds& provideAdvertising(engine::App& app) {
    auto sdk = std::make_shared<ads::MobileAds>(app);
    // The reference is taken before the move, since `sdk` is null once the App has been handed the
    // pointer.
    ads::MobileAds& made = *sdk;
    app.provide(std::move(sdk));
    return made;
}

ads::MobileAds& advertising(engine::App& app) {
    // An SDK already provided is reused, so repeated calls don't make a second one.
    if (ads::MobileAds* sdk = app.provided<ads::MobileAds>()) {
        return *sdk;
    }
    return provideAdvertising(app);
}

int qualityChoice(engine::App& app) {
    // The automatic level is merely the fallback for a missing key and isn't stored, so it is
    // worked out anew until the player chooses.
    return app.prefs().getInt(kQualityKey, app.services().automaticQualityLevel());
}

namespace {

/// The level in force from the start, with the one line that says where it came from.
void applyQualityOnStart(engine::App& app) {
    engine::Services& services = app.services();
    // Set first, so that the log line below reads back the level the services hold.
    services.setQualityLevel(qualityChoice(app));
    const std::string renderer =
        services.renderer().empty() ? "none (no window)" : "'" + services.renderer() + "'";
    app.log().infof("Renderer {}: graphics quality {} ({}{})", renderer, services.qualityLevel(),
                    services.currentQuality().name,
                    app.prefs().hasKey(kQualityKey) ? ", chosen in Settings" : ", automatic");
}

} // namespace

void Settings::start() {
    engine::App& application = app();
    // The object outlives screens, so this runs once for every way into the game.
    applyQualityOnStart(application);
    application.log().info("Settings and ads!!!");
    try {
        // A false result and an exception are logged alike, and neither stops start(): the banner
        // task is started in both cases.
        if (!mobileAds().initialize(appId)) {
            app().log().error("DREVAN NOT EVEN INIT");
        }
    } catch (const std::exception&) {
        app().log().error("DREVAN NOT EVEN INIT");
    }
    startTask(is_request_in_eea_or_unknown());
}

void Settings::onDestroy() {
    if (bv) {
        // Tells the view to go when the component is destroyed; the object itself is freed later,
        // in the destructor.
        bv->destroy();
    }
}

engine::Task Settings::is_request_in_eea_or_unknown() {
    // Everything below runs a frame later, so a screen may already have called setBannerShown by
    // then.
    co_await engine::NextFrame{};
    engine::App& application = app();
    // Must be set before RequestBanner, which asks for non-personalised adverts only when this key
    // is 1.
    application.prefs().setInt(kFirstRunKey, 1);
    const std::string& screen = application.screens().current();
    if (screen == "Scenes/menu" || screen == "menu") {
        // A plain find may not return a hidden button, so inactive objects are searched too.
        if (engine::GameObject* privacy = application.world().findIncludingInactive("gdpr_btn")) {
            privacy->setActive(true);
        }
    }
    application.prefs().save();
    RequestBanner();
}

void Settings::RequestBanner() {
    engine::Prefs& prefs = app().prefs();
    // Without a stored consent the second key reads 0, so after the task has set the first key,
    // "npa" is sent as "1". Only a consent value of 1 turns it to "0".
    const bool nonPersonalised =
        prefs.getInt(kFirstRunKey, 0) == 1 && prefs.getInt(kPersonalizedAdsKey, 0) != 1;
    // The view made before goes: two views would fight over the one banner strip.
    if (bv) {
        bv->destroy();
    }
    bv = mobileAds().createBanner(adUnitId, ads::AdSize::banner(), ads::AdPosition::Top);
    engine::Log& log = app().log();
    // The callbacks capture the App's log and not this component, so they don't depend on Settings
    // being alive.
    bv->onAdFailedToLoad = [&log](const std::string& message) {
        log.error("DREVAN NOT LOADED " + message);
    };
    bv->onAdLoaded = [&log] { log.info("DREVAN LOADED"); };
    // Starting from a fresh request keeps test devices and extras from piling up over repeated
    // calls.
    r = ads::AdRequest();
    r.addTestDevice(testDevices[0]);
    r.addTestDevice(testDevices[1]);
    r.addExtra("npa", nonPersonalised ? "1" : "0");
    bv->loadAd(r);
    // Hidden by default; the flag then applies a choice that setBannerShown recorded before there
    // was a view.
    bv->hide();
    if (bannerShownByScreen) {
        bv->show();
    }
}

void Settings::setAudioFromRes(bool isAmb, const std::string& name, bool isLoop) {
    const std::string clip = "Audio/" + name;
    if (isAmb) {
        if (as_amb == nullptr) {
            app().log().warning("Settings: no ambient source for " + clip);
            return;
        }
        as_amb->stop();
        as_amb->setClip(clip);
        as_amb->play();
        as_amb->setLoop(isLoop);
        return;
    }
    if (as_fx == nullptr) {
        app().log().warning("Settings: no effects source for " + clip);
        return;
    }
    as_fx->setClip(clip);
    as_fx->play();
}

void Settings::setVol(bool amb_or_fx, float lvl) {
    engine::AudioSource* source = amb_or_fx ? as_amb : as_fx;
    if (source != nullptr) {
        source->setVolume(lvl);
    }
    // The level is stored and shown even when the source is missing, so the player's setting isn't
    // lost.
    app().prefs().setFloat(amb_or_fx ? kAmbientLevelKey : kFxLevelKey, lvl);
    showSoundLevel(app(), amb_or_fx, lvl);
}

void Settings::setGQuality(float lvl) {
    // The slider's float is cut to a whole level, 2.9 to 2, and the slider is then moved to that
    // whole value.
    const int q = static_cast<int>(std::trunc(lvl));
    engine::App& application = app();
    application.prefs().setInt(kQualityKey, q);
    const std::vector<std::string> names = application.services().qualityNames();
    if (engine::GameObject* label = application.world().find("quality_val")) {
        if (auto* text = label->getComponent<engine::Text>(); text != nullptr && !names.empty()) {
            // The clamp keeps the index within the names: with three names, a level of 5 shows the
            // last one.
            text->text =
                names[static_cast<size_t>(std::clamp(q, 0, static_cast<int>(names.size()) - 1))];
        }
    }
    // Without notifying: the slider's own action is what called this.
    if (engine::GameObject* qsl = application.world().find("qsl")) {
        if (auto* slider = qsl->getComponent<engine::Slider>()) {
            slider->setValueWithoutNotify(static_cast<float>(q));
        }
    }
}

void Settings::to_menu() {
    app().screens().load("Scenes/menu");
}

void setBannerShown(engine::App& app, bool shown) {
    try {
        engine::GameObject* holder = app.world().find("settings");
        Settings* st = holder != nullptr ? holder->getComponent<Settings>() : nullptr;
        // Thrown to the handler below, so a missing object is logged like any other failure and
        // doesn't reach the calling screen.
        if (st == nullptr) {
            throw std::runtime_error("no settings object");
        }
        // Recorded before the view is tested, because RequestBanner reads it when the view is made
        // later.
        st->bannerShownByScreen = shown;
        if (!st->bv) {
            // The banner is requested a frame after the settings object starts; the request
            // takes the choice over.
            app.log().info("DREVAN no banner view yet");
            return;
        }
        shown ? st->bv->show() : st->bv->hide();
    } catch (const std::exception& e) {
        app.log().error(std::string("DREVAN ERROR ") + e.what());
    }
}

} // namespace lexidice
