#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace genassets {

namespace {

// RIFF fields are little-endian whatever the host is.
void put(std::ofstream& os, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        os.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

bool writeWav(const std::filesystem::path& file, int rate, const std::vector<float>& samples) {
    std::ofstream os(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto r = static_cast<std::uint32_t>(rate);
    os.write("RIFF", 4);
    put(os, 36 + dataBytes, 4);
    os.write("WAVEfmt ", 8);
    put(os, 16, 4); // fmt chunk size
    put(os, 1, 2);  // PCM
    put(os, 1, 2);  // mono
    put(os, r, 4);
    put(os, r * 2, 4); // bytes per second
    put(os, 2, 2);     // bytes per frame
    put(os, 16, 2);    // bits per sample
    os.write("data", 4);
    put(os, dataBytes, 4);
    for (float v : samples) {
        const auto q =
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put(os, static_cast<std::uint16_t>(q), 2);
    }
    return static_cast<bool>(os);
}

} // namespace genassets
