/*
 * Edits a line of UTF-8 text by rebuilding it. Typing, deleting and setting text each make a whole
 * candidate string, pass it through filter together with a caret, and hand the result to store,
 * which refreshes the display and fires the change event. Caret positions index the list that
 * characters() returns, so they must not be used as byte offsets. An edit runs from activate,
 * which remembers the text for Escape, to deactivate, which reports the end.
 */
#include "input_field.h"

#include "engine/game_object.h"
#include "engine/load_context.h"
#include "graphic.h"
#include "text.h"
#include "ui_fields.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

/// The text cut into characters: whole UTF-8 sequences (a stray byte counts as one).
std::vector<std::string_view> characters(std::string_view s) {
    // The pieces are views into `s`, so the string must stay alive and unchanged while they are
    // used.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        if (lead >= 0xf0) {
            n = 4;
        } else if (lead >= 0xe0) {
            n = 3;
        } else if (lead >= 0xc0) {
            n = 2;
        }
        // A sequence ends early at the end of the string or at a byte that is no continuation
        // byte: 0xE2 0x82 'A' gives one piece of two bytes, then 'A'. n stays at least 1, so the
        // loop always advances.
        n = std::min(n, s.size() - i);
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) {
                n = k;
                break;
            }
        }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

bool isControl(std::string_view ch) {
    const auto c = static_cast<unsigned char>(ch[0]);
    return ch.size() == 1 && (c < 0x20 || c == 0x7f);
}

bool isAsciiLetter(std::string_view ch) {
    return ch.size() == 1 && std::isalpha(static_cast<unsigned char>(ch[0])) != 0;
}

/// Letters beyond ASCII count as letters; their case is left alone.
bool isLetter(std::string_view ch) {
    return isAsciiLetter(ch) || ch.size() > 1;
}

std::string joined(const std::vector<std::string_view>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < chars.size(); ++i) {
        out += chars[i];
    }
    return out;
}

} // namespace

// Builds the result one character at a time and counts those kept from before the caret. As a
// Name, "o'  neil" with the caret at 5 becomes "O'neil" with the caret at 3, because both spaces
// after the apostrophe are dropped.
std::string InputField::filter(std::string_view text, int* caret) const {
    const auto chars = characters(text);
    std::vector<std::string> kept;
    int keptBeforeCaret = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) {
            break;
        }
        std::string ch(chars[i]);
        bool keep = !isControl(ch);
        // The rules look at the last character kept, not the last one read: as a Name, "a1b" gives
        // "Ab", since the dropped digit starts no new word.
        const std::string prev = kept.empty() ? std::string() : kept.back();
        switch (contentType) {
        case InputContentType::Standard:
            break;
        case InputContentType::IntegerNumber:
            // The minus must come before anything kept, so "-5-3" becomes "-53". A lone "-"
            // passes, so the text of an integer field need not parse as a number.
            keep = keep && ((ch.size() == 1 && std::isdigit(static_cast<unsigned char>(ch[0]))) ||
                            (ch == "-" && kept.empty()));
            break;
        case InputContentType::Name:
            if (isLetter(ch)) {
                if (isAsciiLetter(ch)) {
                    const bool wordStart = prev.empty() || prev == " ";
                    const auto c = static_cast<unsigned char>(ch[0]);
                    ch[0] = static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c));
                }
            } else if (ch == " ") {
                // A space at the end is kept, otherwise a second word could not be typed.
                keep = !prev.empty() && prev != " " && prev != "'";
            } else if (ch == "'") {
                keep = isLetter(prev);
            } else {
                keep = false;
            }
            break;
        }
        if (keep) {
            kept.push_back(std::move(ch));
            if (caret != nullptr && static_cast<int>(i) < *caret) {
                ++keptBeforeCaret;
            }
        }
    }
    if (caret != nullptr) {
        *caret = keptBeforeCaret;
    }
    std::string out;
    for (const auto& ch : kept) {
        out += ch;
    }
    return out;
}

int InputField::length() const {
    return static_cast<int>(characters(text_).size());
}

void InputField::store(std::string text, bool notify) {
    // Compared before the move below overwrites text_. The event comes last, so a handler sees the
    // new text, a valid caret and the refreshed display.
    const bool changed = text != text_;
    text_ = std::move(text);
    caret_ = std::clamp(caret_, 0, length());
    show();
    if (changed && notify) {
        onValueChanged.invoke(nlohmann::json::array({text_}));
    }
}

void InputField::setText(std::string_view text) {
    // Starts the caret behind the last character; filter turns that into the number of characters
    // it kept.
    int caret = static_cast<int>(characters(text).size());
    std::string filtered = filter(text, &caret);
    caret_ = caret;
    store(std::move(filtered), true);
}

void InputField::setTextWithoutNotify(std::string_view text) {
    int caret = static_cast<int>(characters(text).size());
    std::string filtered = filter(text, &caret);
    caret_ = caret;
    store(std::move(filtered), false);
}

void InputField::setCaretPosition(int position) {
    caret_ = std::clamp(position, 0, length());
}

void InputField::activate() {
    // A second call during an edit must not overwrite original_, or Escape would restore a
    // half-edited text.
    if (focused_) {
        return;
    }
    focused_ = true;
    original_ = text_;
    caret_ = length();
}

void InputField::deactivate() {
    if (!focused_) {
        return;
    }
    // Cleared before the event fires, so a handler that ends the edit again returns early instead
    // of firing onEndEdit twice.
    focused_ = false;
    onEndEdit.invoke(nlohmann::json::array({text_}));
}

void InputField::typeText(std::string_view utf8) {
    if (!focused_ || readOnly || utf8.empty()) {
        return;
    }
    // One character at a time, so that a full field refuses what is typed into it
    // instead of losing its end.
    std::string next = text_;
    // Works on local copies and stores once, so several characters typed in one frame fire at most
    // one change event.
    int caret = caret_;
    for (std::string_view ch : characters(utf8)) {
        auto chars = characters(next);
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) {
            break;
        }
        const auto at = static_cast<size_t>(caret);
        const std::string candidate =
            joined(chars, 0, at) + std::string(ch) + joined(chars, at, chars.size());
        int moved = caret + 1;
        std::string filtered = filter(candidate, &moved);
        // A character is accepted only when the filtered text grew. Typing 3 in front of "-5" in
        // an integer field gives the candidate "3-5", which filters to "35": no longer than
        // before, so the minus and the caret stay as they were.
        if (characters(filtered).size() > chars.size()) {
            next = std::move(filtered);
            caret = moved;
        }
    }
    caret_ = caret;
    store(std::move(next), true);
}

void InputField::pressKey(Key key) {
    if (!focused_) {
        return;
    }
    // These views point into text_, so they must be used up before store replaces it.
    const auto chars = characters(text_);
    const auto caretAt = static_cast<size_t>(caret_);
    switch (key) {
    case Key::Backspace:
        if (!readOnly && caret_ > 0) {
            std::string next = joined(chars, 0, caretAt - 1) + joined(chars, caretAt, chars.size());
            int caret = caret_ - 1;
            // What remains may break the content type's rules once a character is gone: as a Name,
            // "Ann Bo" without its space becomes "Annbo".
            next = filter(next, &caret);
            caret_ = caret;
            store(std::move(next), true);
        }
        break;
    case Key::Delete:
        if (!readOnly && caretAt < chars.size()) {
            std::string next = joined(chars, 0, caretAt) + joined(chars, caretAt + 1, chars.size());
            int caret = caret_;
            next = filter(next, &caret);
            caret_ = caret;
            store(std::move(next), true);
        }
        break;
    case Key::Left:
        setCaretPosition(caret_ - 1);
        break;
    case Key::Right:
        setCaretPosition(caret_ + 1);
        break;
    case Key::Home:
        caret_ = 0;
        break;
    case Key::End:
        caret_ = length();
        break;
    case Key::Enter:
        deactivate();
        break;
    case Key::Escape:
        // Restored before the edit ends, so onEndEdit carries the old text. The caret may lie past
        // its end; store clamps it.
        store(original_, true);
        deactivate();
        break;
    default:
        break;
    }
}

void InputField::onEnable() {
    applyState();
    show();
}

void InputField::onDisable() {
    // An edit does not outlive the field being hidden; its end is still reported.
    deactivate();
}

void InputField::show() {
    // Text can be set before the component is attached, when there is no transform to search from;
    // onEnable calls this again.
    if (!attached()) {
        return;
    }
    if (!textComponentPath.empty()) {
        if (const Transform* t = transform().find(textComponentPath)) {
            if (Text* shown = t->gameObject().getComponent<Text>()) {
                shown->text = text_;
            }
        }
    }
    if (!placeholderPath.empty()) {
        if (const Transform* t = transform().find(placeholderPath)) {
            if (Graphic* g = t->gameObject().getComponent<Graphic>()) {
                g->graphicComponent().setEnabled(text_.empty());
            }
        }
    }
}

void InputField::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    loadSelectable(f);
    f.readEnum("contentType", contentType,
               {{"standard", InputContentType::Standard},
                {"integerNumber", InputContentType::IntegerNumber},
                {"name", InputContentType::Name}});
    f.read("characterLimit", characterLimit);
    f.read("readOnly", readOnly);
    f.read("textComponent", textComponentPath);
    f.read("placeholder", placeholderPath);
    // The initial text goes through filter, which depends on contentType and characterLimit, so
    // both are read first.
    std::string initial;
    f.read("text", initial);
    setTextWithoutNotify(initial);
    if (const nlohmann::json* b = f.get("onValueChanged")) {
        context.bind(onValueChanged, *b);
    }
    if (const nlohmann::json* b = f.get("onEndEdit")) {
        context.bind(onEndEdit, *b);
    }
    f.finish();
    if (characterLimit < 0) {
        UiFields::bad("characterLimit", "0 (no limit) or more");
    }
}

} // namespace engine
