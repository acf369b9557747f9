/*
 * Converts between char32_t scalar values and UTF-8 bytes, and checks whole strings by decoding
 * them value by value. Decoder and encoder apply the same bounds, so a surrogate or a value past
 * U+10FFFF passes in neither direction. Failure shows in the return value alone, 0 or false, and
 * leaves the output argument as it was.
 */
#include "nrbf/utf8.h"

namespace nrbf {

std::size_t decodeUtf8(std::span<const std::uint8_t> in, char32_t& out) {
    if (in.empty()) {
        return 0;
    }
    const std::uint8_t lead = in[0];
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0; // smallest value this length may encode (rejects overlong forms)
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to in[length - 1] without looking at the size.
    if (in.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((in[i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        value = (value << 6) | (in[i] & 0x3F);
    }
    // C0 80 decodes to 0, below the least 0x80 for two bytes, and is refused.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    out = value;
    return length;
}

bool appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

bool isValidUtf8(std::string_view text) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] < 0x80) { // ASCII runs dominate; skip the decoder for them
            ++at;
            continue;
        }
        char32_t ignored = 0;
        const std::size_t used = decodeUtf8(bytes.subspan(at), ignored);
        // A 0 must end the loop, since adding it would leave at unchanged forever.
        if (used == 0) {
            return false;
        }
        at += used;
    }
    return true;
}

} // namespace nrbf
