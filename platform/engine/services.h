// Services: what the platform does for the game outside the world: sound
// output, opening an address, screen sleep, the clipboard, quality levels,
// short on-screen notices, and the renderer's hooks for drawing a camera on
// demand and reading back the screen.
//
// Everything is recorded here, so headless runs and tests can check what was
// asked; a window backend adds the real effect through setAudioBackend and
// setDeviceHooks (app/main.cpp wires them). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class Camera;
class Clock;
class Log;
class NullAudioBackend;

struct QualityLevel {
    std::string name;
    /// Drawing resolution relative to the window.
    float resolutionScale = 1.0f;
    /// Samples per pixel (1: none).
    int multisampling = 1;
    bool glow = true;
};

struct Notice {
    std::string text;
    double seconds = 0.0;
    double shownAt = 0.0; ///< unscaled clock time
};

/// The platform's own effects; an empty function is simply not called.
struct DeviceHooks {
    /// Opens the address in the browser; false when it could not.
    std::function<bool(const std::string& url)> openURL;
    std::function<void(bool allowed)> setScreenSleep;
    std::function<void(const std::string& text)> setClipboard;
    std::function<std::optional<std::string>()> getClipboard;
};

class Services {
public:
    static constexpr int kDefaultQualityLevel = 5;

    Services(Log& log, const Clock& clock);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // --- Audio ---
    AudioBackend& audio() { return *audio_; }
    /// Replaces the backend; null goes back to the recording null backend.
    /// Sounds playing on the old backend are not carried over.
    void setAudioBackend(std::unique_ptr<AudioBackend> backend);
    /// The null backend while it is the one in use, else null.
    NullAudioBackend* nullAudio();
    /// A fresh id for a new audio source.
    int newAudioSourceId() { return ++lastSourceId_; }
    /// The listener's volume, 0..1, applied to every source.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // --- Device ---
    void setDeviceHooks(DeviceHooks hooks) { hooks_ = std::move(hooks); }
    /// Opens a web or mail address (http, https, mailto) in the browser; other
    /// schemes are refused with a warning. Every opened address is recorded.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    /// Whether the screen may dim and sleep by the system's setting (false keeps it awake).
    void setScreenSleep(bool allowed);
    bool screenSleepAllowed() const { return screenSleep_; }
    void setClipboard(const std::string& text);
    std::string clipboard() const;

    // --- Quality levels ---
    const std::vector<QualityLevel>& qualityLevels() const { return levels_; }
    std::vector<std::string> qualityNames() const;
    int qualityLevel() const { return quality_; }
    const QualityLevel& currentQuality() const { return levels_[static_cast<size_t>(quality_)]; }
    /// Applies level `index` clamped to the list and tells every listener, even
    /// when the level does not change (applying it again is harmless).
    void setQualityLevel(int index);
    /// The window backend names the GL renderer; this picks the automatic level for it
    /// and applies it, until the game applies the player's own choice.
    void setRenderer(std::string name);
    /// GL_RENDERER of the window; empty without one.
    const std::string& renderer() const { return renderer_; }
    /// The level for a player who never chose one: kDefaultQualityLevel, or less on a
    /// software rasteriser.
    int automaticQualityLevel() const { return automaticQuality_; }
    using QualityListener = std::function<void(const QualityLevel& level, int index)>;
    int addQualityListener(QualityListener listener);
    void removeQualityListener(int id);

    // --- Notices ---
    /// Shows `text` on the screen for `seconds`; the renderer draws activeNotices().
    void showNotice(std::string text, double seconds);
    /// Every notice shown, oldest first.
    const std::vector<Notice>& notices() const { return notices_; }
    /// The notices on the screen now.
    std::vector<Notice> activeNotices() const;
    /// Notices stand at least this share of the window's height above its bottom edge: a screen
    /// with controls along the bottom raises it over them and puts it back when it goes.
    void setNoticeFloor(float share) { noticeFloor_ = share; }
    float noticeFloor() const { return noticeFloor_; }

    // --- Renderer hooks ---
    void setCameraRenderer(std::function<void(Camera&)> renderer) {
        cameraRenderer_ = std::move(renderer);
    }
    /// Draws one camera now into its target; nothing without a renderer.
    void renderCamera(Camera& camera);
    using ScreenReader = std::function<std::vector<std::uint8_t>(int x, int y, int w, int h)>;
    void setScreenReader(ScreenReader reader) { screenReader_ = std::move(reader); }
    /// RGB24 pixels of a rectangle of the last drawn frame, rows bottom-up,
    /// origin at the lower left. Headless (no frame) it is black; a reader
    /// that answers with the wrong size is logged and gives black as well.
    std::vector<std::uint8_t> readScreenPixels(int x, int y, int w, int h) const;

private:
    Log& log_;
    const Clock& clock_;
    std::unique_ptr<AudioBackend> audio_;
    NullAudioBackend* null_ = nullptr;
    int lastSourceId_ = 0;
    float masterVolume_ = 1.0f;

    DeviceHooks hooks_;
    std::vector<std::string> openedURLs_;
    bool screenSleep_ = true;
    std::string clipboard_;

    std::vector<QualityLevel> levels_;
    int quality_ = kDefaultQualityLevel;
    int automaticQuality_ = kDefaultQualityLevel;
    std::string renderer_;
    std::map<int, QualityListener> qualityListeners_;
    int lastListenerId_ = 0;

    std::vector<Notice> notices_;
    float noticeFloor_ = 0.0f;

    std::function<void(Camera&)> cameraRenderer_;
    ScreenReader screenReader_;
};

} // namespace engine
