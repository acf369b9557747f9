#include "alsa_messages.h"

#include <alsa/asoundlib.h>

namespace audio {

namespace {

// SDL opens the same shared libasound, so the handler set here is the one it reports through.
void ignoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                       const char* /*fmt*/, ...) {}

} // namespace

QuietAlsa::QuietAlsa() {
    snd_lib_error_set_handler(ignoreAlsaMessage);
}

QuietAlsa::~QuietAlsa() {
    snd_lib_error_set_handler(nullptr);
}

} // namespace audio
