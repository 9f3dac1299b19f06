/*
 * Handles what enters a volume placed beneath the playable area. A health manager found anywhere
 * under the entering object's root means instant death, and an interactive item is stopped and put
 * back at its last floor position. The two checks are independent, and an object matching neither
 * is left alone.
 */
#include "Core/Base/Triggers/Events/OutOfBoundary.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"

namespace Vorlun::Systems {

void OutOfBoundary::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (engine::GameObject* root = object.root()) {
        if (auto* player = root->GetComponentInChildren<Player::HealthManager>(true)) player->InstantDeath();
    }
    InteractiveItem* item = object.GetComponent<InteractiveItem>();
    if (!item) return;
    if (engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>()) {
        // Both velocities are cleared before the move, so the item does not carry its fall speed
        // to the restored position.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    // An item without a body (kinematic props, pick-ups) comes back as well.
    object.transform().SetPosition(item->lastFloorPosition + objTeleportOffset);
}

void OutOfBoundary::Reflect(engine::TypeBuilder<OutOfBoundary>& type) {
    type.Field("objTeleportOffset", &OutOfBoundary::objTeleportOffset);
}

}  // namespace Vorlun::Systems
