/*
 * Stores what the game asks for and passes it on to a backend or hook when one is set, so callers
 * get an answer with or without a window. Device setters store the value before calling the hook.
 * Quality changes, automatic ones included, go through setQualityLevel(), which clamps the index
 * and tells the listeners. The master volume is held here and given to each new audio backend.
 * Notices stay in the list, and the clock's unscaled time decides which still show.
 */
#include "services.h"

#include "clock.h"
#include "log.h"
#include "quality_choice.h"
#include "scene/null_audio_backend.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

std::vector<QualityLevel> defaultLevels() {
    // A level's position is its number: kDefaultQualityLevel, 5, is "Ultra". The list must not be
    // empty, since currentQuality() indexes it unchecked.
    return {
        {"Very Low", 0.5f, 1, false}, {"Low", 0.75f, 1, false},     {"Medium", 1.0f, 1, false},
        {"High", 1.0f, 2, true},      {"Very High", 1.0f, 4, true}, {"Ultra", 1.0f, 8, true},
    };
}

/// The scheme of an address, lower case; empty when it has none.
std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return {};
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // One character outside this set means the text before the colon is no scheme: "MailTo:x"
        // gives "mailto", but "my page:1" gives an empty string. The cast is needed because
        // isalnum and tolower are undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return {};
        }
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

} // namespace

Services::Services(Log& log, const Clock& clock)
    : log_(log), clock_(clock), levels_(defaultLevels()) {
    // Installs the silent backend, so audio() has something to dereference from the start.
    setAudioBackend(nullptr);
}

Services::~Services() = default;

void Services::setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend) {
        // null_ only points at what audio_ owns, so it is cleared before the assignment destroys
        // the old backend.
        null_ = nullptr;
        audio_ = std::move(backend);
    } else {
        auto silent = std::make_unique<NullAudioBackend>(clock_);
        null_ = silent.get();
        audio_ = std::move(silent);
    }
    // A new backend does not know the volume set earlier, so it is applied again.
    audio_->setMasterVolume(masterVolume_);
}

NullAudioBackend* Services::nullAudio() {
    return null_;
}

void Services::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    audio_->setMasterVolume(masterVolume_);
}

bool Services::openURL(const std::string& url) {
    const std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        log_.warningf("not opening '{}': only http, https and mailto addresses are opened", url);
        return false;
    }
    // Recorded before the hook runs, so an address the browser failed to open is in the list too.
    // With no hook the call counts as a success.
    openedURLs_.push_back(url);
    log_.infof("open URL {}", url);
    if (hooks_.openURL && !hooks_.openURL(url)) {
        log_.warningf("the browser could not open {}", url);
        return false;
    }
    return true;
}

void Services::setScreenSleep(bool allowed) {
    screenSleep_ = allowed;
    if (hooks_.setScreenSleep) {
        hooks_.setScreenSleep(allowed);
    }
}

void Services::setClipboard(const std::string& text) {
    clipboard_ = text;
    if (hooks_.setClipboard) {
        hooks_.setClipboard(text);
    }
}

std::string Services::clipboard() const {
    if (hooks_.getClipboard) {
        // The hook may return no text; the last text set through this class is used then.
        if (auto text = hooks_.getClipboard()) {
            return *text;
        }
    }
    return clipboard_;
}

std::vector<std::string> Services::qualityNames() const {
    std::vector<std::string> names;
    for (const auto& level : levels_) {
        names.push_back(level.name);
    }
    return names;
}

void Services::setQualityLevel(int index) {
    // With six levels, 9 becomes 5 and -1 becomes 0.
    quality_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
    // A listener may add or remove listeners; call the ones present now.
    const auto listeners = qualityListeners_;
    for (const auto& [id, listener] : listeners) {
        // The level is read anew for each call, so if a listener changes it, the ones after it get
        // the newer level. A listener removed during the round is still called.
        listener(currentQuality(), quality_);
    }
}

void Services::setRenderer(std::string name) {
    renderer_ = std::move(name);
    // Stored before the level is applied, so a listener that asks for the automatic level gets the
    // new one.
    automaticQuality_ = qualityForRenderer(renderer_, kDefaultQualityLevel);
    setQualityLevel(automaticQuality_);
}

int Services::addQualityListener(QualityListener listener) {
    qualityListeners_.emplace(++lastListenerId_, std::move(listener));
    return lastListenerId_;
}

void Services::removeQualityListener(int id) {
    qualityListeners_.erase(id);
}

void Services::showNotice(std::string text, double seconds) {
    log_.infof("notice: {}", text);
    notices_.push_back(Notice{std::move(text), seconds, clock_.unscaledTime()});
}

std::vector<Notice> Services::activeNotices() const {
    std::vector<Notice> out;
    const double now = clock_.unscaledTime();
    std::copy_if(notices_.begin(), notices_.end(), std::back_inserter(out),
                 [now](const Notice& n) { return now < n.shownAt + n.seconds; });
    return out;
}

void Services::renderCamera(Camera& camera) {
    if (cameraRenderer_) {
        cameraRenderer_(camera);
    }
}

std::vector<std::uint8_t> Services::readScreenPixels(int x, int y, int w, int h) const {
    // Negative sizes count as 0, as they would turn into huge values in size_t. A 4 by 2 rectangle
    // needs 4 * 2 * 3 = 24 bytes.
    const size_t size =
        static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 3;
    if (!screenReader_ || size == 0) {
        return std::vector<std::uint8_t>(size, 0);
    }
    std::vector<std::uint8_t> pixels = screenReader_(x, y, w, h);
    // Callers can rely on exactly `size` bytes, whatever the reader returned.
    if (pixels.size() != size) {
        log_.errorf("screen read of {}x{} gave {} bytes instead of {}", w, h, pixels.size(), size);
        return std::vector<std::uint8_t>(size, 0);
    }
    return pixels;
}

} // namespace engine
