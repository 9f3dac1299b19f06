/*
 * Makes two passes a frame over world objects and their icons. The first adds an icon for a listed
 * object that has none and passes the distance, sight-line and frustum tests. The second runs only
 * while IsVisibleGlobal is set, and it fades or removes the cached icons. FloatingIconCache ties
 * object to icon by Refs, which are looked up again before use because either side may be gone.
 * Without a player and a camera no icon is added.
 */
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/FloatingIcon/FloatingIcon.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Renderer.h"

namespace Vorlun::Systems {

FloatingIconManager::IconObjectPair::IconObjectPair(engine::GameObject* obj, UI::FloatingIcon* icon)
    : FollowObject(obj), Icon(icon) {}

void FloatingIconManager::OnCreate() {
    // Player and Cam are taken once, here; nothing else in this class assigns them, so the game
    // manager and the main camera must be ready by now.
    gameManager = gameObject().GetComponent<Vorlun_GameManager>();
    if (Vorlun_GameManager* manager = gameManager.Get()) Player = manager->m_PlayerObj;
    if (ScriptManager::HasReference()) {
        if (engine::Camera* camera = ScriptManager::Instance()->MainCamera.Get()) Cam = &camera->gameObject();
    }
}

float FloatingIconManager::DistanceToPlayer(const engine::GameObject& object) const {
    const engine::GameObject* player = Player.Get();
    // With no player, objects count as extremely far away, so the show test fails and a visible
    // icon is dropped at the remove check.
    if (!player) return 1e30f;
    return (object.transform().position() - player->transform().position()).Magnitude();
}

bool FloatingIconManager::ContainsFloatingIcon(const engine::GameObject* object) const {
    return GetIcon(object) != nullptr;
}

const FloatingIconManager::IconObjectPair* FloatingIconManager::GetIcon(const engine::GameObject* object) const {
    // A null object must be turned away first, as it would equal the empty Ref of a pair whose
    // object is gone.
    if (!object) return nullptr;
    // The returned pointer leads into the vector, so it must not be kept across an add or a
    // removal.
    for (const IconObjectPair& pair : FloatingIconCache)
        if (pair.FollowObject.Get() == object) return &pair;
    return nullptr;
}

void FloatingIconManager::SetIconVisible(const engine::GameObject* object, bool state) {
    if (const IconObjectPair* pair = GetIcon(object)) {
        if (UI::FloatingIcon* icon = pair->Icon.Get()) icon->SetIconVisible(state);
    }
}

void FloatingIconManager::SetAllIconsVisible(bool state) {
    // This flag also gates the second pass of OnFrame. With it off, that pass cannot copy
    // floatingIcon back over the hidden state set below.
    IsVisibleGlobal = state;
    for (const IconObjectPair& pair : FloatingIconCache) {
        engine::GameObject* obj = pair.FollowObject.Get();
        UI::FloatingIcon* icon = pair.Icon.Get();
        if (!obj || !icon) continue;
        auto* item = obj->GetComponent<InteractiveItem>();
        if (item && item->floatingIcon) icon->SetIconVisible(state);
    }
}

// The index must be in range. Erasing moves later pairs down one place, so a forward loop must not
// advance after this call. If the icon is already gone, only the pair is dropped.
void FloatingIconManager::DestroyPairAt(size_t index) {
    if (UI::FloatingIcon* icon = FloatingIconCache[index].Icon.Get()) engine::Destroy(&icon->gameObject());
    FloatingIconCache.erase(FloatingIconCache.begin() + static_cast<std::ptrdiff_t>(index));
}

void FloatingIconManager::DestroySafely(engine::GameObject* obj, bool destroy) {
    if (!obj) return;
    // Going backwards keeps the indices still to be checked valid: removing pair 2 of 0 to 4 moves
    // only 3 and 4, which were already seen.
    for (size_t i = FloatingIconCache.size(); i-- > 0;) {
        if (FloatingIconCache[i].FollowObject.Get() == obj) DestroyPairAt(i);
    }
    // With destroy false only the icon goes. An object still in FloatingIcons can get a new one on
    // a later frame if it passes the tests.
    if (destroy) engine::Destroy(obj);
}

bool FloatingIconManager::IsObjectVisibleByCamera(const engine::GameObject* object) const {
    const engine::GameObject* cam = Cam.Get();
    if (!object || !cam) return false;
    // Trigger volumes are invisible; the sight line passes through them.
    std::optional<engine::RaycastHit> hit = engine::Physics::Linecast(
        cam->transform().position(), object->transform().position(), Layer, engine::QueryTriggerInteraction::Ignore);
    // The object itself must be the first thing hit, so it needs a collider on a layer in the
    // mask. A line that hits nothing counts as not visible.
    if (!hit || hit->gameObject != object) return false;
    const auto* renderer = object->GetComponent<engine::Renderer>();
    return renderer && renderer->isVisible();
}

bool FloatingIconManager::IsVisibleFrustum(const engine::GameObject* object) const {
    const engine::GameObject* cam = Cam.Get();
    const engine::Camera* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    if (!object || !camera) return false;
    const engine::Vector3 point = object->transform().position();
    // Only the object's position is tested, not its extent, so one whose position lies just
    // outside a plane fails even if part of it shows. A point exactly on a plane passes.
    for (const engine::Plane& plane : camera->FrustumPlanes())
        if (plane.SignedDistance(point) < 0) return false;
    return true;
}

void FloatingIconManager::AddFloatingIcon(engine::GameObject* object) {
    engine::GameObject* prefab = FloatingIconPrefab.Get();
    const engine::GameObject* cam = Cam.Get();
    const engine::Camera* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    if (!object || !prefab || !camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(object->transform().position());
    engine::GameObject* spawned = engine::Runtime::Get().Instantiate(*prefab, screen, engine::Quaternion::Identity(),
                                                                     FloatingIconUI.Get());
    if (!spawned) return;  // refused and logged: the parent lies inside the template
    spawned->SetActive(true);
    auto* icon = spawned->GetComponent<UI::FloatingIcon>();
    if (!icon) {
        engine::LogError("FloatingIconManager", "FloatingIconPrefab carries no FloatingIcon; no icon is shown.");
        engine::Destroy(spawned);
        return;
    }
    icon->FollowObject = object;
    // The icon reads followSmooth and the frustum test through this link and does not move without
    // it.
    icon->iconManager = this;
    // Off screen, from where it glides to its target.
    spawned->transform().SetPosition(engine::Vector3(-20, -20, 0));
    FloatingIconCache.emplace_back(object, icon);
}

void FloatingIconManager::OnFrame() {
    for (const engine::Ref<engine::GameObject>& entry : FloatingIcons) {
        engine::GameObject* obj = entry.Get();
        if (!obj) continue;
        // The cheap tests come before the raycast. The cache check also means that an object
        // listed twice gets one icon.
        if (DistanceToPlayer(*obj) > distanceShow || ContainsFloatingIcon(obj)) continue;
        if (IsObjectVisibleByCamera(obj) && IsVisibleFrustum(obj)) AddFloatingIcon(obj);
    }

    if (!IsVisibleGlobal) return;
    // The index advances only when the pair stays, because a removal puts the next pair in the
    // same slot.
    for (size_t i = 0; i < FloatingIconCache.size();) {
        engine::GameObject* obj = FloatingIconCache[i].FollowObject.Get();
        UI::FloatingIcon* icon = FloatingIconCache[i].Icon.Get();
        if (!obj || !icon) {
            DestroyPairAt(i);
            continue;
        }
        // An InteractiveItem decides visibility anew each frame, overriding an earlier
        // SetIconVisible. Objects without one keep the state they were given.
        if (auto* item = obj->GetComponent<InteractiveItem>()) icon->isVisible = item->floatingIcon;
        // Hidden icons skip the distance checks, so they stay cached however far the player goes.
        if (icon->isVisible) {
            if (auto* renderer = obj->GetComponent<engine::Renderer>(); renderer && !renderer->enabled()) {
                DestroyPairAt(i);
                return;
            }
            const float distance = DistanceToPlayer(*obj);
            // The gaps between the limits prevent flicker at an edge. With the defaults an icon
            // appears within 3, starts to fade beyond 4.5 and is removed at 6; at distance 5 it is
            // faded out but still cached, so coming back needs no new spawn.
            if (distance <= distanceKeep && IsObjectVisibleByCamera(obj)) {
                icon->OutOfDistance(false);
            } else if (icon->gameObject().activeSelf()) {
                icon->OutOfDistance(true);
            }
            if (distance >= distanceRemove) {
                DestroyPairAt(i);
                continue;
            }
        }
        ++i;
    }
}

void FloatingIconManager::Reflect(engine::TypeBuilder<FloatingIconManager>& type) {
    type.Field("FloatingIcons", &FloatingIconManager::FloatingIcons);
    type.Field("Layer", &FloatingIconManager::Layer);
    type.Field("FloatingIconPrefab", &FloatingIconManager::FloatingIconPrefab);
    type.Field("FloatingIconUI", &FloatingIconManager::FloatingIconUI);
    type.Field("followSmooth", &FloatingIconManager::followSmooth);
    type.Field("distanceShow", &FloatingIconManager::distanceShow);
    type.Field("distanceKeep", &FloatingIconManager::distanceKeep);
    type.Field("distanceRemove", &FloatingIconManager::distanceRemove);
}

}  // namespace Vorlun::Systems
