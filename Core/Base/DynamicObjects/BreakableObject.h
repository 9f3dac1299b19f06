#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace Vorlun::Systems {

// A prop that weapons break: it swaps itself for a broken copy whose pieces fly apart and fade,
// and may release an object kept inside.
class BreakableObject : public DamageBehaviour, public ISaveable {
public:
    // Whole seconds: from x (inclusive) to y (exclusive).
    struct KeepRange {
        int x = 10;
        int y = 20;
        static void Reflect(engine::TypeBuilder<KeepRange>& type) {
            type.Field("x", &KeepRange::x);
            type.Field("y", &KeepRange::y);
        }
    };

    // ---- Inside
    std::vector<ObjectReference> ObjectsInside;
    engine::Ref<engine::GameObject> Center;
    bool SpawnObjectInside = false;
    bool RandomObject = false;
    bool AddFloatingIcon = false;

    // ---- Breaking
    engine::Ref<engine::GameObject> BrokenPrefab;
    float ObjectHealth = 0;
    bool DestroyPieces = false;
    KeepRange PiecesKeepRange;
    engine::Vector3 BrokenRotation;
    engine::Vector3 SpawnedRotation;

    // ---- Explosion and sound
    bool ExplosionEffect = false;
    float UpwardsModifer = 1.5f;
    float ExplosionPower = 200;
    float ExplosionRadius = 0.5f;
    std::shared_ptr<engine::AudioClip> BreakSound;
    float BreakVolume = 1;

    bool isBroken = false;

    void ApplyDamage(int damageAmount) override;
    bool IsAlive() override { return !isBroken; }

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    static void Reflect(engine::TypeBuilder<BreakableObject>& type);

private:
    void Break();
};

}  // namespace Vorlun::Systems
