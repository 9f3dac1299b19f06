/*
 * Carries a swimming player out of the water when they touch the trigger. The target is this
 * object's position plus an offset, with one horizontal axis taken from the player, and the player
 * controller performs the move. The isInWater flag gates it, so a player who is not swimming
 * passes through.
 */
#include "Core/Base/Triggers/Water/WaterPlayerExit.h"

#include "Core/Base/Player/Controller/PlayerController.h"

#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

using Player::PlayerController;

void WaterPlayerExit::OnStart() {
    if (PlayerController::HasReference()) player = PlayerController::Instance();
}

void WaterPlayerExit::OnTriggerEnter(engine::Collider& other) {
    if (!player.IsValid() && PlayerController::HasReference()) player = PlayerController::Instance();
    PlayerController* controller = player.Get();
    if (!controller || !other.CompareTag("Player") || !controller->isInWater) return;
    engine::Vector3 destination = transform().position() + LerpOffset;
    const engine::Vector3 at = controller->transform().position();
    // With the trigger at (10, 2, 5), no offset and the player at (7, 0, 4), PlayerX gives (7, 2,
    // 5) and PlayerZ gives (10, 2, 4).
    if (lerpWith == LerpWith::PlayerX) {
        destination.x = at.x;
    } else {
        destination.z = at.z;
    }
    controller->LerpPlayer(destination, {0, 0}, false);
    controller->isInWater = false;
}

void WaterPlayerExit::Reflect(engine::TypeBuilder<WaterPlayerExit>& type) {
    type.Field("lerpWith", &WaterPlayerExit::lerpWith);
    type.Field("LerpOffset", &WaterPlayerExit::LerpOffset);
}

}  // namespace Vorlun::Systems
