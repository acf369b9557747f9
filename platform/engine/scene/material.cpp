/*
 * Builds a material from its JSON description and keeps its colours in a map keyed by property
 * name. Colour changes made after construction go through setColor, which raises the revision that
 * tells a renderer to upload again, while lookups never insert a missing property.
 */
#include "material.h"

#include "field_reader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

Material::Material(std::string materialName, const glm::vec4& mainColor)
    : name(std::move(materialName)) {
    colors_.emplace(kMainColor, mainColor);
}

Material
Material::fromJson(const nlohmann::json& json, const std::string& fallbackName,
                   const std::function<std::shared_ptr<Texture>(const std::string&)>& findTexture) {
    if (!json.is_object()) {
        throw std::runtime_error("a material file must hold one object");
    }
    Material m(fallbackName);
    fields::read(json, "name", m.name);
    glm::vec4 c = m.color();
    fields::readColor(json, "color", c);
    m.setColor(c);
    fields::read(json, "texture", m.textureName);
    if (!m.textureName.empty() && findTexture) {
        m.texture = findTexture(m.textureName);
    }
    // The setColor call above has already raised the count to 1, so it goes back to 0, where a
    // material made by the constructor also starts.
    m.revision_ = 0;
    return m;
}

glm::vec4 Material::getColor(std::string_view property) const {
    if (auto it = colors_.find(property); it != colors_.end()) {
        return it->second;
    }
    return property == kMainColor ? glm::vec4(1.0f) : glm::vec4(0.0f);
}

void Material::setColor(std::string_view property, const glm::vec4& c) {
    if (auto it = colors_.find(property); it != colors_.end()) {
        it->second = c;
    } else {
        colors_.emplace(std::string(property), c);
    }
    // Counts writes, not differences: setting the same colour again raises it too.
    ++revision_;
}

bool Material::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

} // namespace engine
