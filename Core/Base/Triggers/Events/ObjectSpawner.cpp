/*
 * Creates a random pick from a list of saveable templates at a chosen point. The delayed start,
 * the player's entry and the reflected Spawn method each check the spawn type and then meet in
 * SpawnObject, which holds the shared conditions. The isSpawned flag is reflected as saveable, so
 * a spawn-once spawner that has fired stays spent after a load.
 */
#include "Core/Base/Triggers/Events/ObjectSpawner.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Random.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

void ObjectSpawner::OnStart() {
    spawnPoint = SpawnPosition.IsValid() ? SpawnPosition : engine::Ref<engine::GameObject>(&gameObject());
    if (spawnType == SpawnType::OnStart) StartRoutine(SpawnDelayed());
}

engine::Routine ObjectSpawner::SpawnDelayed() {
    // The conditions are tested after this wait, so an isSpawned value restored during that second
    // still stops the spawn.
    co_await engine::WaitForSeconds(1);
    SpawnObject();
}

void ObjectSpawner::OnTriggerEnter(engine::Collider& other) {
    if (spawnType == SpawnType::ByTrigger && other.gameObject().CompareTag("Player")) SpawnObject();
}

void ObjectSpawner::Spawn() {
    if (spawnType == SpawnType::ByEvent) SpawnObject();
}

void ObjectSpawner::SpawnObject() {
    if (isSpawned || SpawnObjects.empty() || !SaveGameHandler::HasReference()) return;
    // Falls back to this object when the reference taken at start is no longer valid.
    const engine::GameObject* point = spawnPoint.IsValid() ? spawnPoint.Get() : &gameObject();
    // The empty list was turned away above, so there is at least one index to draw from.
    const int index = engine::GlobalRandom().Range(0, static_cast<int>(SpawnObjects.size()));
    engine::GameObject* spawned = SaveGameHandler::Instance()->InstantiateSaveableReference(
        SpawnObjects[static_cast<size_t>(index)], point->transform().position(), point->transform().eulerAngles(), "");
    if (spawned) {
        // A spawned item must leave the world when taken: it has no place in the scene's data.
        for (InteractiveItem* item : spawned->GetComponentsInChildren<InteractiveItem>(true))
            item->disableType = InteractiveItem::DisableType::Destroy;
    }
    // With spawnOnce off the flag is written as false, so a later request spawns again.
    isSpawned = spawnOnce;
}

void ObjectSpawner::Reflect(engine::TypeBuilder<ObjectSpawner>& type) {
    type.Field("spawnType", &ObjectSpawner::spawnType);
    type.Field("SpawnObjects", &ObjectSpawner::SpawnObjects);
    type.Field("SpawnPosition", &ObjectSpawner::SpawnPosition);
    type.Field("spawnOnce", &ObjectSpawner::spawnOnce);
    type.Field("isSpawned", &ObjectSpawner::isSpawned).Saveable();
    type.Method("Spawn", &ObjectSpawner::Spawn);
}

}  // namespace Vorlun::Systems
