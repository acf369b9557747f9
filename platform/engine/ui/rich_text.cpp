/*
 * Turns marked text into styled runs in three passes. tokenize() cuts it into plain pieces and
 * recognised tags, matchTags() links opening and closing tags by index, and parseRichText() walks
 * the tokens with a stack of styles. A tag left without a partner is written out as its own
 * characters. Tokens are views into the caller's text, which must stay alive during the parse,
 * while the finished runs own their copies. plainText() uses the same parse, so both agree on
 * which tags count as text.
 */
#include "rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {

namespace {

// The names a <color=…> mark understands, as the usual rich-text dialect has them.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 22> kNamedColors{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

// Red is in the highest byte and alpha in the lowest: 0xffa500ff becomes about (1, 0.65, 0, 1).
glm::vec4 fromRgba(std::uint32_t v) {
    return glm::vec4((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff) / 255.0f;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative values, which bytes
        // beyond ASCII have where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view unquote(std::string_view v) {
    // The length check keeps a single quote mark from serving as both ends. Unpaired quotes stay
    // in the value, which then fails to read as a colour or number.
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

enum class Kind { Bold, Italic, Color, Size };

/// One piece of the text: plain characters, or a tag that may open or close a style.
struct Token {
    std::string_view source;
    bool isTag = false;
    bool closing = false;
    Kind kind = Kind::Bold;
    std::optional<glm::vec4> color;
    int size = 0;
    int partner = -1; ///< index of the matching tag; -1 while unmatched (shown as text)
};

/// Reads "<…>" as a known tag; nullopt for anything else, which then stays text.
std::optional<Token> readTag(std::string_view tag) {
    // Needs both angle brackets present, which tokenize() ensures; "<>" leaves an empty body and
    // ends up as text.
    std::string_view body = tag.substr(1, tag.size() - 2);
    Token t;
    t.source = tag;
    t.isTag = true;
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    // Without an equals sign eq is npos, and substr then takes the whole body as the name.
    const std::string_view name = body.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? unquote(body.substr(eq + 1)) : std::string_view();
    if (t.closing && hasValue) {
        return std::nullopt;
    }
    if (equalsIgnoreCase(name, "b") && !hasValue) {
        t.kind = Kind::Bold;
    } else if (equalsIgnoreCase(name, "i") && !hasValue) {
        t.kind = Kind::Italic;
    } else if (equalsIgnoreCase(name, "color") && (t.closing || hasValue)) {
        t.kind = Kind::Color;
        if (!t.closing) {
            t.color = parseMarkColor(value);
            // A bad colour turns down the whole tag. In "<color=red>a<color=?>b</color>" the
            // closing tag therefore pairs with the red one, and the middle tag shows as text.
            if (!t.color) {
                return std::nullopt;
            }
        }
    } else if (equalsIgnoreCase(name, "size") && (t.closing || hasValue)) {
        t.kind = Kind::Size;
        if (!t.closing) {
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), t.size);
            // from_chars stops quietly at the first character it can't use, so the end is checked
            // too: "12px" is turned down, as are an empty value, zero, negatives and numbers too
            // big for an int.
            if (ec != std::errc() || end != value.data() + value.size() || t.size <= 0) {
                return std::nullopt;
            }
        }
    } else {
        return std::nullopt;
    }
    return t;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    // Start of the text not yet put into a token. It moves only past a recognised tag, so an
    // unknown tag stays part of the plain piece around it.
    size_t plainStart = 0;
    auto flushPlain = [&](size_t end) {
        if (end > plainStart) {
            Token plain;
            plain.source = text.substr(plainStart, end - plainStart);
            tokens.push_back(plain);
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        const size_t nextOpen = text.find('<', i + 1);
        // When no further '<' exists nextOpen is npos, the largest value, so the comparison fails
        // and the tag is tried. In "1 < 2 <b>" the first '<' meets another before any '>' and is
        // passed over, which leaves "<b>" to be read.
        if (close == std::string_view::npos || nextOpen < close) {
            ++i; // a lone '<' is a character
            continue;
        }
        if (auto tag = readTag(text.substr(i, close - i + 1))) {
            // The plain text before the tag must go in first, to keep the tokens in reading order.
            flushPlain(i);
            tokens.push_back(*tag);
            plainStart = close + 1;
        }
        i = close + 1;
    }
    flushPlain(text.size());
    return tokens;
}

/// Pairs every closing tag with the innermost open tag of its kind. Tags left
/// open inside that pair, a closing tag with no open tag of its kind and every
/// tag still open at the end stay text; so the pairs always nest.
void matchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a partner, innermost last.
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        Token& t = tokens[static_cast<size_t>(i)];
        if (!t.isTag) {
            continue;
        }
        if (!t.closing) {
            open.push_back(i);
            continue;
        }
        for (size_t k = open.size(); k-- > 0;) {
            Token& opener = tokens[static_cast<size_t>(open[k])];
            if (opener.kind == t.kind) {
                t.partner = open[k];
                opener.partner = i;
                // Drops the opener and everything opened inside it, which can no longer pair. In
                // "<b><i>x</b></i>" the bold tags pair, "<i>" is dropped, and "</i>" finds no
                // opener, so both italic tags show as text.
                open.resize(k);
                break;
            }
        }
    }
}

struct Style {
    std::optional<glm::vec4> color;
    bool bold = false;
    bool italic = false;
    std::optional<int> size;
};

void append(std::vector<TextRun>& runs, std::string_view text, const Style& s) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty()) {
        TextRun& last = runs.back();
        // Comparing styles, not tags, also joins text across marks: "<b>a</b><b>b</b>" gives one
        // bold run "ab".
        if (last.color == s.color && last.bold == s.bold && last.italic == s.italic &&
            last.size == s.size) {
            last.text += text;
            return;
        }
    }
    runs.push_back(TextRun{std::string(text), s.color, s.bold, s.italic, s.size});
}

} // namespace

std::optional<glm::vec4> parseMarkColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        const bool shortForm = hex.size() == 3 || hex.size() == 4;
        if (!shortForm && hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // Catches a character that is no hex digit, where reading stops early. Eight digits just
        // fill 32 bits, so the value can't overflow.
        if (ec != std::errc() || end != hex.data() + hex.size()) {
            return std::nullopt;
        }
        size_t digits = hex.size();
        if (shortForm) {
            // #RGB and #RGBA: each digit stands for itself twice (#2FF is #22FFFF).
            std::uint32_t wide = 0;
            // Goes from the highest digit down; multiplying by 0x11 doubles a digit, so 2 becomes
            // 0x22. The digit count doubles as well, so #RGB then takes the same path as #RRGGBB.
            for (size_t k = digits; k-- > 0;) {
                wide = (wide << 8) | (((v >> (4 * k)) & 0xf) * 0x11);
            }
            v = wide;
            digits *= 2;
        }
        // Six digits carry no alpha, so they move up a byte and become opaque.
        return fromRgba(digits == 6 ? (v << 8) | 0xff : v);
    }
    for (const auto& [name, rgba] : kNamedColors) {
        if (equalsIgnoreCase(value, name)) {
            return fromRgba(rgba);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text) {
    std::vector<Token> tokens = tokenize(text);
    matchTags(tokens);
    std::vector<TextRun> runs;
    // Each matched opening tag pushes the style it had before it; its partner pops it.
    std::vector<Style> saved;
    Style style;
    for (const Token& t : tokens) {
        if (!t.isTag || t.partner < 0) {
            // Plain text and unmatched tags alike take the style in force at that point.
            append(runs, t.source, style);
            continue;
        }
        if (t.closing) {
            // The stack can't be empty here: a matched closing tag comes after its opener, and
            // matched pairs nest, so the top entry is the one its partner pushed.
            style = saved.back();
            saved.pop_back();
            continue;
        }
        saved.push_back(style);
        switch (t.kind) {
        case Kind::Bold:
            style.bold = true;
            break;
        case Kind::Italic:
            style.italic = true;
            break;
        case Kind::Color:
            style.color = t.color;
            break;
        case Kind::Size:
            style.size = t.size;
            break;
        }
    }
    return runs;
}

std::string plainText(std::string_view text) {
    std::string out;
    for (const TextRun& r : parseRichText(text)) {
        out += r.text;
    }
    return out;
}

} // namespace engine
