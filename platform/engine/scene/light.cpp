/*
 * Fills a light's settings from JSON, keeping the present value of each field that is absent.
 */
#include "light.h"

#include "field_reader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

void Light::load(const nlohmann::json& f, LoadContext& /*context*/) {
    std::string kind;
    fields::read(f, "type", kind);
    // An absent or empty type matches neither word and keeps the present one; other text throws
    // before any other field is read.
    if (kind == "point") {
        type = LightType::Point;
    } else if (kind == "directional") {
        type = LightType::Directional;
    } else if (!kind.empty()) {
        throw std::runtime_error("field 'type': expected \"point\" or \"directional\"");
    }
    fields::readColor(f, "color", color);
    fields::read(f, "intensity", intensity);
    fields::read(f, "range", range);
    fields::read(f, "parentOnly", parentOnly);
    fields::read(f, "tint", tint);
    bool on = enabled();
    fields::read(f, "enabled", on);
    setEnabled(on);
}

} // namespace engine
