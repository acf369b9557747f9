// Settings: the persistent settings component on the object "settings". It carries the
// ambient-music and sound-effect sources, plays clips by name, stores the two sound
// levels and the graphics quality in the preferences, and owns the advert banner: it
// starts the advertising SDK, asks for a banner with or without personalised adverts by
// the player's consent, and keeps it hidden until a screen shows it.
#pragma once

#include "ads/ad_request.h"
#include "persistent/persistent_singleton.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class App;
class AudioSource;
} // namespace engine

namespace ads {
class BannerView;
class MobileAds;
} // namespace ads

namespace lexidice {

/// Preference keys and their defaults.
inline constexpr const char* kAmbientLevelKey = "ambient_sound_level";
inline constexpr const char* kFxLevelKey = "fx_sound_level";
inline constexpr const char* kQualityKey = "gquality";
inline constexpr const char* kFirstRunKey = "app_first_run";
inline constexpr const char* kPersonalizedAdsKey = "personalized_ads";
/// 1: a blocked word a player traces counts as an extra word (it is never laid). Default 0.
inline constexpr const char* kAllowAllWordsKey = "allow_all_words";
inline constexpr float kAmbientLevelDefault = 0.25f;
inline constexpr float kFxLevelDefault = 0.5f;

/// The graphics quality level in force: the player's choice when the preferences hold one,
/// else the automatic level for this machine's renderer.
int qualityChoice(engine::App& app);

class Settings : public PersistentSingleton<Settings> {
public:
    static constexpr const char* kTypeName = "Settings";

    Settings();
    /// Copies the account settings only: a copy has no sources and no banner of its own.
    Settings(const Settings& other);
    ~Settings() override;

    engine::AudioSource* as_amb = nullptr;
    engine::AudioSource* as_fx = nullptr;
    /// The advert banner; null until the first request.
    std::unique_ptr<ads::BannerView> bv;
    std::string appId;
    std::string adUnitId;
    std::array<std::string, 2> testDevices;
    /// The last banner request.
    ads::AdRequest r;
    /// Whether the open screen shows the banner: a banner requested after the screen
    /// started (the request comes a frame after the settings object) follows it too.
    bool bannerShownByScreen = false;

    void start() override;
    void onDestroy() override;

    /// Plays "Audio/" + name: on the ambient source (stopping what it played, looping as
    /// asked) when isAmb, else once on the effects source, leaving its looping alone.
    void setAudioFromRes(bool isAmb, const std::string& name, bool isLoop);
    /// Sets the ambient (true) or effects (false) source's volume, stores it and shows it
    /// on the settings screen's icon and text.
    void setVol(bool amb_or_fx, float lvl);
    /// Stores a graphics quality level; it takes effect when the menu starts next.
    void setGQuality(float lvl);
    void to_menu();

    /// A new banner view, loaded with a request that asks for adverts that are not
    /// personalised unless the player consented; hidden, unless the open screen shows it.
    void RequestBanner();
    /// The App's advertising SDK.
    ads::MobileAds& mobileAds();

private:
    void onFirstAwake() override;
    engine::Task is_request_in_eea_or_unknown();
};

/// Makes the App's advertising SDK and hands it to the App.
ads::MobileAds& provideAdvertising(engine::App& app);
/// The App's advertising SDK; one is made when the application has not provided it.
ads::MobileAds& advertising(engine::App& app);

/// Shows or hides the banner of the object "settings"; a failure (no settings object
/// yet) is logged as "DREVAN ERROR " and its message. Before the banner is requested the
/// choice is kept for the banner to come.
void setBannerShown(engine::App& app, bool shown);

} // namespace lexidice
