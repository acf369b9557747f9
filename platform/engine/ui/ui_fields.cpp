/*
 * Reads typed values out of one JSON object, leaving a target untouched when its field is absent,
 * so defaults set beforehand survive. The read calls go through get, which notes the name asked
 * for; finish then rejects the keys nobody asked for, so it has to come after the last read. A
 * wrong type throws, with the field's name in the message.
 */
#include "ui_fields.h"

#include <cctype>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {

namespace {

float number(const nlohmann::json& v, const char* name, const char* expected) {
    if (!v.is_number()) {
        UiFields::bad(name, expected);
    }
    return v.get<float>();
}

} // namespace

// Never returns, so callers go straight on to the conversion after it. Fields read before the
// throw keep their new values; nothing is rolled back.
void UiFields::bad(const char* name, const char* expected) {
    throw std::runtime_error(fmt::format("field '{}': expected {}", name, expected));
}

const nlohmann::json* UiFields::get(const char* name) {
    seen_.insert(name);
    // Anything but an object acts as if it had no fields, and finish lets it pass as well.
    if (!fields_.is_object()) {
        return nullptr;
    }
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
}

void UiFields::read(const char* name, bool& out) {
    if (const auto* v = get(name)) {
        if (!v->is_boolean()) {
            bad(name, "true or false");
        }
        out = v->get<bool>();
    }
}

void UiFields::read(const char* name, int& out) {
    if (const auto* v = get(name)) {
        // A number written with a decimal point, such as 14.0, is stored as floating point and is
        // refused.
        if (!v->is_number_integer()) {
            bad(name, "a whole number");
        }
        out = v->get<int>();
    }
}

void UiFields::read(const char* name, float& out) {
    if (const auto* v = get(name)) {
        out = number(*v, name, "a number");
    }
}

void UiFields::read(const char* name, std::string& out) {
    if (const auto* v = get(name)) {
        if (!v->is_string()) {
            bad(name, "a string");
        }
        out = v->get<std::string>();
    }
}

void UiFields::read(const char* name, glm::vec2& out) {
    if (const auto* v = get(name)) {
        if (!v->is_array() || v->size() != 2) {
            bad(name, "[x, y]");
        }
        out = {number((*v)[0], name, "[x, y]"), number((*v)[1], name, "[x, y]")};
    }
}

void UiFields::readColor(const char* name, glm::vec4& out) {
    if (const auto* v = get(name)) {
        if (!v->is_array() || (v->size() != 3 && v->size() != 4)) {
            bad(name, "[r, g, b] or [r, g, b, a]");
        }
        // Starting from ones makes a three-number colour opaque: [0.5, 0, 0] gives alpha 1. The
        // target is assigned only after every element has passed its check.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < v->size(); ++i) {
            c[static_cast<int>(i)] = number((*v)[i], name, "[r, g, b] or [r, g, b, a]");
        }
        out = c;
    }
}

void UiFields::finish() const {
    if (!fields_.is_object()) {
        return;
    }
    for (const auto& [key, value] : fields_.items()) {
        // Keys that begin with two slashes are let through, which leaves room for notes in the
        // JSON.
        if (!key.starts_with("//") && !seen_.contains(key)) {
            throw std::runtime_error(fmt::format("unknown field '{}'", key));
        }
    }
}

bool UiFields::sameName(const std::string& a, const char* b) {
    const std::string_view bv(b);
    // Equal lengths let the loop use one index for both strings.
    if (a.size() != bv.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(bv[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace engine
