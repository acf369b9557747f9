/*
 * Translates between keys and their driver names by searching one table in either direction, so a
 * name read from keyName leads back to the same key through keyNamed, except for "other".
 */
#include "key.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Key::Other has no row: keyName falls through to "other", while keyNamed("other") gives nullopt.
// A new key needs a row here and a larger array size.
constexpr std::array<std::pair<Key, std::string_view>, 23> kKeyNames{{
    {Key::Escape, "escape"},
    {Key::Enter, "enter"},
    {Key::Backspace, "backspace"},
    {Key::Delete, "delete"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Home, "home"},
    {Key::End, "end"},
    {Key::Tab, "tab"},
    {Key::Space, "space"},
    {Key::W, "w"},
    {Key::A, "a"},
    {Key::S, "s"},
    {Key::D, "d"},
    {Key::H, "h"},
    {Key::P, "p"},
    {Key::Plus, "plus"},
    {Key::Minus, "minus"},
    {Key::Zero, "0"},
    {Key::PageUp, "pageup"},
    {Key::PageDown, "pagedown"},
}};

} // namespace

std::string_view keyName(Key key) {
    for (const auto& [k, name] : kKeyNames) {
        if (k == key) {
            return name;
        }
    }
    return "other";
}

std::optional<Key> keyNamed(std::string_view name) {
    if (name == "+") {
        return Key::Plus;
    }
    if (name == "-") {
        return Key::Minus;
    }
    for (const auto& [k, n] : kKeyNames) {
        if (n == name) {
            return k;
        }
    }
    return std::nullopt;
}

} // namespace engine
