#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Rendering/Material.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;

// Something that would be drawn. Its materials are shared assets until the first write through the
// renderer (material(), materials()), which gives it its own copies; writes to a shared material
// reach every renderer that uses it.
class Renderer : public Component {
public:
    // Stored in data as an int: only append.
    enum class ShadowCasting { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

    Renderer();
    ~Renderer() override;

    // Authored
    Vector3 boundsCenter;                 // local space
    Vector3 boundsSize = Vector3::One();  // local space
    std::vector<std::shared_ptr<Material>> sharedMaterialList;
    ShadowCasting shadowCastingMode = ShadowCasting::On;

    // The box around the local bounds in world space.
    Bounds bounds() const;
    // Enabled, on an active object, and inside the frustum of an enabled camera that draws its layer.
    bool isVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;

    // Materials
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterialList; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own first material, copied from the shared one on first use; none without one.
    std::shared_ptr<Material> material();
    // Assigns the first material; the renderer does not own it until written through material().
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
    // Whether slot i holds the renderer's own copy.
    bool OwnsMaterial(size_t slot) const;

    static std::vector<Renderer*> allRenderers();

    static void Reflect(TypeBuilder<Renderer>& type) {
        type.Field("boundsCenter", &Renderer::boundsCenter);
        type.Field("boundsSize", &Renderer::boundsSize);
        type.Field("materials", &Renderer::sharedMaterialList);
        type.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    }

private:
    std::shared_ptr<Material>& OwnCopy(size_t slot);

    // Slot i holds a copy made for this renderer when owned_[i] is this copy.
    std::vector<std::shared_ptr<Material>> owned_;
};

}  // namespace engine
