/*
 * Writes one small JSON material with a fixed white colour. The Materials folder must already
 * exist, as opening the file does not create it; callers make it first.
 */
#include "material_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace genassets {

bool writeMaterialFile(const std::filesystem::path& out, const std::string& name,
                       const std::string& texture) {
    nlohmann::ordered_json material;
    material["name"] = name;
    material["color"] = {1, 1, 1, 1};
    material["texture"] = "Textures/" + texture;
    std::ofstream os(out / "Materials" / (name + ".json"), std::ios::binary);
    os << material.dump() << '\n';
    return static_cast<bool>(os);
}

} // namespace genassets
