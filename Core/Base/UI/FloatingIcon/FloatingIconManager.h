#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vorlun::UI {
class FloatingIcon;
}

namespace Vorlun::Systems {

class Vorlun_GameManager;

// Spawns a HUD icon over listed world objects that are near, unobstructed and in view, fades it
// beyond the keep distance and removes it beyond the remove distance.
class FloatingIconManager : public Singleton<FloatingIconManager> {
public:
    struct IconObjectPair {
        IconObjectPair() = default;
        IconObjectPair(engine::GameObject* obj, UI::FloatingIcon* icon);
        engine::Ref<engine::GameObject> FollowObject;
        engine::Ref<UI::FloatingIcon> Icon;
    };

    std::vector<engine::Ref<engine::GameObject>> FloatingIcons;
    uint32_t Layer = 0xFFFFFFFFu;
    engine::Ref<engine::GameObject> FloatingIconPrefab;
    engine::Ref<engine::GameObject> FloatingIconUI;
    float followSmooth = 8;
    float distanceShow = 3;
    float distanceKeep = 4.5f;
    float distanceRemove = 6;

    std::vector<IconObjectPair> FloatingIconCache;
    engine::Ref<Vorlun_GameManager> gameManager;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> Cam;
    bool IsVisibleGlobal = false;

    bool ContainsFloatingIcon(const engine::GameObject* object) const;
    // The pair of the object, or none.
    const IconObjectPair* GetIcon(const engine::GameObject* object) const;
    void SetIconVisible(const engine::GameObject* object, bool state);
    void SetAllIconsVisible(bool state);
    void DestroySafely(engine::GameObject* obj, bool destroy);
    bool IsObjectVisibleByCamera(const engine::GameObject* object) const;
    bool IsVisibleFrustum(const engine::GameObject* object) const;
    void AddFloatingIcon(engine::GameObject* object);

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<FloatingIconManager>& type);

private:
    float DistanceToPlayer(const engine::GameObject& object) const;
    void DestroyPairAt(size_t index);
};

}  // namespace Vorlun::Systems
