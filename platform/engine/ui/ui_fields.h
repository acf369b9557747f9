// UiFields: reads a UI component's fields from a screen file. Each read leaves
// the value alone when the field is absent and throws std::runtime_error naming
// the field when it has the wrong shape; finish() refuses keys nobody read, so a
// misspelt field does not pass unnoticed. Keys starting with "//" are comments.
#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace engine {

class UiFields {
public:
    explicit UiFields(const nlohmann::json& fields) : fields_(fields) {}

    /// The raw value of `name`, marking it read; null when absent.
    const nlohmann::json* get(const char* name);

    void read(const char* name, bool& out);
    void read(const char* name, int& out);
    void read(const char* name, float& out);
    void read(const char* name, std::string& out);
    /// [x, y].
    void read(const char* name, glm::vec2& out);
    /// [r, g, b] (alpha 1) or [r, g, b, a], floats 0..1.
    void readColor(const char* name, glm::vec4& out);
    /// One of `names` (case-insensitive); `out` becomes the matching value.
    template <typename E>
    void readEnum(const char* name, E& out,
                  std::initializer_list<std::pair<const char*, E>> names) {
        const nlohmann::json* v = get(name);
        if (v == nullptr) {
            return;
        }
        const std::string s = v->is_string() ? v->get<std::string>() : std::string();
        for (const auto& [text, value] : names) {
            if (sameName(s, text)) {
                out = value;
                return;
            }
        }
        throw std::runtime_error(badEnum(name, names));
    }

    /// The object `name`, read by `read(UiFields&)` with its own check for unread keys; absent
    /// gives a default T, anything but an object throws naming `expected`.
    template <typename T, typename Read>
    T readObject(const char* name, const char* expected, Read read) {
        const nlohmann::json* v = get(name);
        if (v == nullptr) {
            return {};
        }
        if (!v->is_object()) {
            bad(name, expected);
        }
        UiFields inner(*v);
        T value = read(inner);
        inner.finish();
        return value;
    }

    /// Throws for the first key that no read asked for.
    void finish() const;

    [[noreturn]] static void bad(const char* name, const char* expected);

private:
    static bool sameName(const std::string& a, const char* b);
    template <typename E>
    static std::string badEnum(const char* name,
                               std::initializer_list<std::pair<const char*, E>> names) {
        std::string list;
        for (const auto& n : names) {
            list += (list.empty() ? "" : ", ") + std::string(n.first);
        }
        return "field '" + std::string(name) + "': expected one of " + list;
    }

    const nlohmann::json& fields_;
    std::set<std::string, std::less<>> seen_;
};

} // namespace engine
