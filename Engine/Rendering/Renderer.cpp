/*
 * Keeps a list of live renderers, tests them against camera frusta through their world box, and
 * copies shared materials on demand. The public material list is what the renderer uses; owned_
 * runs beside it and remembers which entries were copied for this renderer. A copy replaces the
 * shared entry in place, so later reads of the shared list return the copy too.
 */
#include "Engine/Rendering/Renderer.h"

#include "Engine/Math/Geometry.h"
#include "Engine/Rendering/Camera.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*>& Live() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Renderer::Renderer() { Live().push_back(this); }

Renderer::~Renderer() {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Renderer*> Renderer::allRenderers() { return Live(); }

Bounds Renderer::bounds() const {
    Vector3 half = boundsSize * 0.5f;
    Bounds out(transform().TransformPoint(boundsCenter), Vector3::Zero());
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives +x, -y, +z. All eight corners
    // are needed, since a rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner(boundsCenter.x + ((i & 1) ? half.x : -half.x), boundsCenter.y + ((i & 2) ? half.y : -half.y),
                       boundsCenter.z + ((i & 4) ? half.z : -half.z));
        out.Encapsulate(transform().TransformPoint(corner));
    }
    return out;
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!isActiveAndEnabled() || !camera.isActiveAndEnabled()) return false;
    if (!camera.CullsLayer(gameObject().layer())) return false;
    auto planes = camera.FrustumPlanes();
    return TestPlanesAABB(planes, bounds());
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    for (Camera* c : Camera::allCameras())
        if (IsVisibleFrom(*c)) return true;
    return false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterialList.empty() ? nullptr : sharedMaterialList.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterialList.empty()) {
        sharedMaterialList.push_back(std::move(material));
    } else {
        sharedMaterialList.front() = std::move(material);
    }
    // Only slot 0 changes, so copies in the other slots stay owned.
    if (!owned_.empty()) owned_.front().reset();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterialList = std::move(materials);
    owned_.clear();
}

bool Renderer::OwnsMaterial(size_t slot) const {
    // Comparing the pointers catches an entry replaced directly in the public list: the old copy
    // no longer matches, and the slot counts as shared again.
    return slot < owned_.size() && slot < sharedMaterialList.size() && owned_[slot] &&
           owned_[slot] == sharedMaterialList[slot];
}

// The slot must be inside sharedMaterialList. An empty slot stays empty, and a slot already owned
// returns the same copy each time.
std::shared_ptr<Material>& Renderer::OwnCopy(size_t slot) {
    if (owned_.size() < sharedMaterialList.size()) owned_.resize(sharedMaterialList.size());
    std::shared_ptr<Material>& current = sharedMaterialList[slot];
    if (current && !OwnsMaterial(slot)) {
        current = std::make_shared<Material>(*current);
        owned_[slot] = current;
    }
    return current;
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterialList.empty()) return nullptr;
    return OwnCopy(0);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterialList.size(); ++i) OwnCopy(i);
    return sharedMaterialList;
}

}  // namespace engine
