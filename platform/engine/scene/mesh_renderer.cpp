/*
 * Holds the mesh name and the material slots of one object, and copies a shared material only when
 * a caller asks for one to change. The slots and their ownership flags are two vectors that must
 * keep the same length, so each method that sets a slot sets its flag too. Both material() and
 * materials() go through ownMaterial, which does the copying.
 */
#include "mesh_renderer.h"

#include "engine/app.h"
#include "engine/load_context.h"
#include "field_reader.h"
#include "material_library.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

bool MeshRenderer::isBuiltInMesh(std::string_view name) {
    return std::find(std::begin(kBuiltInMeshes), std::end(kBuiltInMeshes), name) !=
           std::end(kBuiltInMeshes);
}

// The pointers are copied but each flag starts false, even for slots the original owns, so the
// first material() call here makes a separate copy.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other), mesh(other.mesh), materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

void MeshRenderer::load(const nlohmann::json& f, LoadContext& context) {
    fields::read(f, "mesh", mesh);
    if (!isBuiltInMesh(mesh)) {
        throw std::runtime_error(fmt::format("field 'mesh': no built-in mesh \"{}\"", mesh));
    }
    if (auto it = f.find("materials"); it != f.end()) {
        if (!it->is_array()) {
            throw std::runtime_error("field 'materials': expected an array of material names");
        }
        // Names are gathered in a local list first, so a bad one throws before the present slots
        // are touched.
        std::vector<std::shared_ptr<Material>> list;
        for (const auto& name : *it) {
            if (!name.is_string()) {
                throw std::runtime_error("field 'materials': expected an array of material names");
            }
            auto material = context.app().materials().get(name.get<std::string>());
            if (!material) {
                throw std::runtime_error(
                    fmt::format("field 'materials': no material \"{}\"", name.get<std::string>()));
            }
            list.push_back(std::move(material));
        }
        setSharedMaterials(std::move(list));
    }
    bool on = enabled();
    fields::read(f, "enabled", on);
    setEnabled(on);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    // The flag must fall with the old pointer; left true, ownMaterial would hand out the shared
    // material as a private one and edits would reach its other users.
    owned_[0] = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::ownMaterial(size_t index) {
    if (index >= materials_.size() || !materials_[index]) {
        return nullptr;
    }
    if (!owned_[index]) {
        // Copies name, colours and revision, but the copy points to the same Texture, so pixels
        // are not duplicated.
        materials_[index] = std::make_shared<Material>(*materials_[index]);
        owned_[index] = true;
    }
    return materials_[index];
}

std::shared_ptr<Material> MeshRenderer::material() {
    return ownMaterial(0);
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < materials_.size(); ++i) {
        // An empty slot gives null instead of being skipped, so positions in the result match the
        // slots.
        out.push_back(ownMaterial(i));
    }
    return out;
}

} // namespace engine
