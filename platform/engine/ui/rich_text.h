// Rich text: a text's marks (<b>, <i>, <size=N>, <color=…>) read into runs of
// equal style. Colours are #RRGGBB, #RRGGBBAA or a name (red, yellow, green, …),
// bare or quoted. A tag that is unknown, malformed or never closed, and a
// closing tag without its opening one, are shown as the plain text they are, as
// a player reading the text would expect; tags nest and close innermost first.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    /// Null: the text's own colour.
    std::optional<glm::vec4> color;
    bool bold = false;
    bool italic = false;
    /// Null: the text's own font size.
    std::optional<int> size;

    bool operator==(const TextRun&) const = default;
};

/// The runs of `text`, adjacent runs of the same style merged; no empty runs.
std::vector<TextRun> parseRichText(std::string_view text);
/// The characters a player sees: the text without its marks.
std::string plainText(std::string_view text);
/// A colour as a <color=…> mark writes it: "#RRGGBB", "#RRGGBBAA" or a name; null
/// when it is none of these.
std::optional<glm::vec4> parseMarkColor(std::string_view value);

} // namespace engine
