// MeshRenderer: draws one of the renderer's built-in meshes with a list of
// materials. Materials are shared (the MaterialLibrary's) until material() is
// asked for: then the renderer makes its own copy of slot 0 once and keeps it,
// so a change through material() affects this object only and one through
// sharedMaterial() affects every user of that material.
#pragma once

#include "engine/component.h"
#include "material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    /// The meshes the renderer knows by name.
    static constexpr std::string_view kBuiltInMeshes[] = {"die_body", "quad", "cube", "menu_die"};
    static bool isBuiltInMesh(std::string_view name);

    MeshRenderer() = default;
    /// A copy (Instantiate) shares the original's materials, its instances
    /// included, and makes its own copy again on its first material() call.
    MeshRenderer(const MeshRenderer& other);

    std::string mesh = "cube";

    void load(const nlohmann::json& fields, LoadContext& context) override;

    /// Slot 0 as it is, shared or this renderer's own; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts a shared material into slot 0 (making the slot when there is none).
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's own copy of slot 0, made on the first call; null when there is no slot 0.
    std::shared_ptr<Material> material();
    /// Own copies of every slot, made where not yet.
    std::vector<std::shared_ptr<Material>> materials();
    /// Whether slot `index` holds this renderer's own copy.
    bool ownsMaterial(size_t index) const { return index < owned_.size() && owned_[index]; }

private:
    std::shared_ptr<Material> ownMaterial(size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
};

} // namespace engine
