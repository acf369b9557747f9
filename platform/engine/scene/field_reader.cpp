/*
 * Looks up named fields in a JSON object, checks their shape and converts them to engine values.
 * Each reader goes through find(), where a null result means the field is absent and the output
 * keeps its default, and reports a wrong shape through bad(). Components can therefore call the
 * readers one after another on members that already hold their defaults.
 */
#include "field_reader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::fields {

namespace {

// Never returns, so the callers can go on to convert the value without a branch of their own.
[[noreturn]] void bad(const char* name, const char* expected) {
    throw std::runtime_error(fmt::format("field '{}': expected {}", name, expected));
}

// Anything but an object counts as having no fields. The pointer refers into `fields` and is valid
// only while that lives unchanged. A field present with the value null is still found, so it fails
// the type checks.
const nlohmann::json* find(const nlohmann::json& fields, const char* name) {
    if (!fields.is_object()) {
        return nullptr;
    }
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &*it;
}

// The caller passes the expected text so that a bad element is reported with the shape of the
// whole field.
float number(const nlohmann::json& v, const char* name, const char* expected) {
    if (!v.is_number()) {
        bad(name, expected);
    }
    return v.get<float>();
}

glm::vec4 toColor(const nlohmann::json& value, const char* name) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        bad(name, "[r, g, b] or [r, g, b, a]");
    }
    // Starting from ones supplies the alpha when only three numbers are given: [1, 0, 0] becomes
    // (1, 0, 0, 1).
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
        c[static_cast<int>(i)] = number(value[i], name, "[r, g, b] or [r, g, b, a]");
    }
    return c;
}

} // namespace

void read(const nlohmann::json& fields, const char* name, bool& out) {
    if (const auto* v = find(fields, name)) {
        if (!v->is_boolean()) {
            bad(name, "true or false");
        }
        out = v->get<bool>();
    }
}

void read(const nlohmann::json& fields, const char* name, float& out) {
    if (const auto* v = find(fields, name)) {
        out = number(*v, name, "a number");
    }
}

void read(const nlohmann::json& fields, const char* name, std::string& out) {
    if (const auto* v = find(fields, name)) {
        if (!v->is_string()) {
            bad(name, "a string");
        }
        out = v->get<std::string>();
    }
}

void readMask(const nlohmann::json& fields, const char* name, std::uint32_t& out) {
    const auto* v = find(fields, name);
    if (v == nullptr) {
        return;
    }
    if (v->is_number_integer()) {
        // The cast keeps the low 32 bits, so -1 selects all layers.
        out = static_cast<std::uint32_t>(v->get<std::int64_t>());
        return;
    }
    if (!v->is_array()) {
        bad(name, "a mask number or an array of layers 0..31");
    }
    // Collected apart from `out`, so a bad layer throws before the old mask is touched. [0, 3]
    // gives 1 | 8 = 9, and an empty array gives 0, no layers.
    std::uint32_t mask = 0;
    for (const auto& layer : *v) {
        if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31) {
            bad(name, "layers 0..31");
        }
        mask |= 1u << layer.get<int>();
    }
    out = mask;
}

void read(const nlohmann::json& fields, const char* name, glm::vec3& out) {
    if (const auto* v = find(fields, name)) {
        // The size must be checked before the loop, because indexing a const JSON array past its
        // end is undefined.
        if (!v->is_array() || v->size() != 3) {
            bad(name, "[x, y, z]");
        }
        for (int i = 0; i < 3; ++i) {
            out[i] = number((*v)[i], name, "[x, y, z]");
        }
    }
}

void read(const nlohmann::json& fields, const char* name, glm::vec4& out) {
    if (const auto* v = find(fields, name)) {
        if (!v->is_array() || v->size() != 4) {
            bad(name, "[x, y, z, w]");
        }
        for (int i = 0; i < 4; ++i) {
            out[i] = number((*v)[i], name, "[x, y, z, w]");
        }
    }
}

void readColor(const nlohmann::json& fields, const char* name, glm::vec4& out) {
    if (const auto* v = find(fields, name)) {
        // The colour is complete before it is assigned, so a bad element leaves `out` as it was.
        out = toColor(*v, name);
    }
}

} // namespace engine::fields
