/*
 * Decodes the name one code point at a time and appends each upper-case form to a new string,
 * because the forms can differ in byte length: "ß" takes two bytes, "ẞ" three.
 */
#include "match/player_name.h"

#include <utf8proc.h>

namespace lexidice {

std::string upperName(std::string name) {
    std::string upper;
    upper.reserve(name.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
    const auto size = static_cast<utf8proc_ssize_t>(name.size());
    for (utf8proc_ssize_t i = 0; i < size;) {
        utf8proc_int32_t code = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + i, size - i, &code);
        // A malformed sequence gives a negative length. Moving on by a single byte guarantees
        // progress and lets decoding resume at the next valid character.
        if (length <= 0) {
            // Not UTF-8: the byte is kept, so the name still reads back as typed.
            upper += name[static_cast<size_t>(i)];
            ++i;
            continue;
        }
        utf8proc_uint8_t encoded[4];
        const utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_toupper(code), encoded);
        upper.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
        i += length;
    }
    return upper;
}

} // namespace lexidice
