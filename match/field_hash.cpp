/*
 * Copies the laid paths, serialises the copies with writePathList and hashes those bytes, so a
 * change to that stream's format changes every hash.
 */
#include "match/field_hash.h"

#include "match/state_stream.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <vector>

namespace lexidice {

std::string checksum(std::span<const Path> lst) {
    std::vector<Path> laid;
    for (const Path& p : lst) {
        if (!p.isExtra) {
            laid.push_back(p);
            laid.back().isSeen = false;
        }
    }
    const nrbf::Bytes stream = writePathList(laid);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(stream.data(), stream.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 digest failed");
    }
    std::string hex;
    // Two digits per byte turn 16 digest bytes into 32 characters; the zero padding keeps 0x0a as
    // "0a".
    for (unsigned int i = 0; i < length; ++i) {
        fmt::format_to(std::back_inserter(hex), "{:02x}", digest[i]);
    }
    return hex;
}

} // namespace lexidice
