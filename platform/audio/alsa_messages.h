// The ALSA library writes its own lines to standard error when it finds no sound card (SDL
// tries it while looking for a device). The application reports a missing device itself, in
// its log, so those lines are kept out of the way.
#pragma once

namespace audio {

/// Routes ALSA's messages nowhere, for as long as the object lives; the library's own
/// handler is back afterwards.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

} // namespace audio
