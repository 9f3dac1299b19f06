#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Vorlun::Systems {

// Spawns one of its templates through the save game, at start, on the player's entry or on an
// editor event.
class ObjectSpawner : public engine::Component, public engine::ITriggerListener {
public:
    // Stored as an int: only append.
    enum class SpawnType { OnStart = 0, ByTrigger = 1, ByEvent = 2 };

    SpawnType spawnType = SpawnType::OnStart;
    std::vector<ObjectReference> SpawnObjects;
    engine::Ref<engine::GameObject> SpawnPosition;  // empty: this object
    bool spawnOnce = true;
    bool isSpawned = false;  // saved by the save game
    engine::Ref<engine::GameObject> spawnPoint;

    void Spawn();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<ObjectSpawner>& type);

private:
    engine::Routine SpawnDelayed();
    void SpawnObject();
};

}  // namespace Vorlun::Systems
