/*
 * Turns a match state into a JSON tree, one way only. stateToJson visits the members of the state,
 * pathToJson does the same for one path, and the helpers convert what the JSON library has no
 * ready form for. An absent optional becomes null, so the set of keys is the same for every state.
 * Values are copied, and the result does not refer back to the state.
 */
#include "match/state_json.h"

#include "nrbf/utf8.h"

#include <openssl/evp.h>
#include <string>

namespace lexidice {
namespace {

using nlohmann::json;

// Both branches are spelled as json because the conditional needs one common type. An empty string
// stays "" and is distinct from null.
json optionalText(const std::optional<std::string>& s) {
    return s ? json(*s) : json(nullptr);
}

json triple(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

/// One UTF-16 unit as a one-letter string; a lone surrogate shows as U+FFFD.
std::string letter(char16_t unit) {
    std::string out;
    // Each cell holds a single unit, so even a valid surrogate pair split over two cells shows as
    // two replacement characters.
    if (!nrbf::appendUtf8(out, unit)) {
        nrbf::appendUtf8(out, U'\uFFFD');
    }
    return out;
}

std::string base64(const std::vector<std::uint8_t>& data) {
    // Four characters for every three bytes, rounded up: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator and is
    // not counted in n.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

/// A rank-3 array as nested arrays, element by `cell`.
template <class T, class F> json nested(const MdArray<T, 3>& a, F cell) {
    // Starting from an explicit array makes a zero extent give [], where a default json would be
    // null.
    json out = json::array();
    for (std::size_t i = 0; i < a.extent(0); ++i) {
        json plane = json::array();
        for (std::size_t j = 0; j < a.extent(1); ++j) {
            json row = json::array();
            for (std::size_t k = 0; k < a.extent(2); ++k) {
                row.push_back(cell(a(i, j, k)));
            }
            plane.push_back(std::move(row));
        }
        out.push_back(std::move(plane));
    }
    return out;
}

json grid(const std::optional<MdArray<bool, 2>>& a) {
    if (!a) {
        return nullptr;
    }
    json out = json::array();
    for (std::size_t row = 0; row < a->extent(0); ++row) {
        json cells = json::array();
        for (std::size_t col = 0; col < a->extent(1); ++col) {
            cells.push_back(static_cast<bool>((*a)(row, col)));
        }
        out.push_back(std::move(cells));
    }
    return out;
}

} // namespace

// The library reads a braced list as an object only while every element is a pair that starts with
// a string; one entry of another shape would turn the whole value into an array.
json pathToJson(const Path& path) {
    return {{"word", optionalText(path.word)},
            {"x", path.x},
            {"y", path.y},
            {"face", path.face},
            {"user", optionalText(path.user)},
            {"isExtra", path.isExtra},
            {"isSeen", path.isSeen},
            {"ptr", path.ptr}};
}

json stateToJson(const GameState& gs) {
    json lst = json::array();
    for (const Path& p : gs.lst) {
        lst.push_back(pathToJson(p));
    }
    return {
        {"md5", optionalText(gs.md5)},
        {"version", optionalText(gs.version)},
        {"me", optionalText(gs.me)},
        {"rule", optionalText(gs.rule)},
        {"score", gs.score},
        {"sz", gs.sz},
        {"hintcnt", gs.hintcnt},
        {"extrascnt", gs.extrascnt},
        {"errcnt", gs.errcnt},
        {"errlim", gs.errlim},
        {"allow_hints", gs.allow_hints},
        {"isHintable", gs.isHintable},
        {"guessedAll", gs.guessedAll},
        {"hint_word", optionalText(gs.hint_word)},
        {"dir", gs.dir},
        {"isBack", grid(gs.isBack)},
        {"play_time", gs.play_time},
        {"t_lim", gs.t_lim},
        {"lst", std::move(lst)},
        {"sym", gs.sym ? nested(*gs.sym, letter) : json(nullptr)},
        {"preview", gs.preview ? json(base64(*gs.preview)) : json(nullptr)},
        {"mcam_vec", triple(gs.mcam_vec)},
        {"smcam_vec", triple(gs.smcam_vec)},
        {"fld_vec", triple(gs.fld_vec)},
        {"angles", gs.angles ? nested(*gs.angles, triple) : json(nullptr)},
        {"loaded", gs.loaded},
    };
}

} // namespace lexidice
