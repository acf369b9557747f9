// Reading a 3D component's fields from a screen file. Each reader leaves the
// value alone when the field is absent and throws std::runtime_error naming the
// field when it is present but of the wrong shape; the screen loader adds the
// file and the object to the message.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine::fields {

void read(const nlohmann::json& fields, const char* name, bool& out);
void read(const nlohmann::json& fields, const char* name, float& out);
void read(const nlohmann::json& fields, const char* name, std::string& out);
/// A layer mask: a number, or an array of layer numbers 0..31.
void readMask(const nlohmann::json& fields, const char* name, std::uint32_t& out);
/// [x, y, z].
void read(const nlohmann::json& fields, const char* name, glm::vec3& out);
/// [x, y, z, w] (a viewport rectangle: x, y, width, height).
void read(const nlohmann::json& fields, const char* name, glm::vec4& out);
/// [r, g, b] (alpha 1) or [r, g, b, a], floats 0..1.
void readColor(const nlohmann::json& fields, const char* name, glm::vec4& out);

} // namespace engine::fields
