// Material: how a mesh is coloured: a name, named colours (the main one is
// "_Color") and an optional texture. A value type; renderers share one by
// std::shared_ptr until MeshRenderer::material() makes an object its own copy.
#pragma once

#include "engine/resource_types.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    static constexpr const char* kMainColor = "_Color";

    Material() = default;
    explicit Material(std::string materialName, const glm::vec4& mainColor = glm::vec4(1.0f));

    /// Reads `{"name", "color": [r,g,b,a], "texture": "Textures/X"}`; the name
    /// defaults to `fallbackName`. `findTexture` may be empty or return null, in
    /// which case only the texture's name is kept. Throws std::runtime_error on bad values.
    static Material
    fromJson(const nlohmann::json& json, const std::string& fallbackName,
             const std::function<std::shared_ptr<Texture>(const std::string&)>& findTexture);

    std::string name;
    /// The texture resource name ("Textures/letter_A"); empty when untextured.
    std::string textureName;
    /// The texture's pixels, when they have been loaded; the renderer may load by name instead.
    std::shared_ptr<Texture> texture;

    glm::vec4 color() const { return getColor(kMainColor); }
    void setColor(const glm::vec4& c) { setColor(kMainColor, c); }
    /// A colour property; one never set reads as white for "_Color", else as zero.
    glm::vec4 getColor(std::string_view property) const;
    void setColor(std::string_view property, const glm::vec4& c);
    bool hasColor(std::string_view property) const;

    /// Bumped on every change, so a renderer knows when to re-upload.
    std::uint64_t revision() const { return revision_; }

private:
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::uint64_t revision_ = 0;
};

} // namespace engine
