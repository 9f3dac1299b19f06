/*
 * Puts the player on a ladder when it is used. UseObject compares the player's height with the
 * exit point to choose between mounting from below and from the top, checks that the way is clear,
 * and hands the ladder and a view direction to the controller's UseLadder. The player and look
 * references are cached and looked up again while empty, so either may appear after the ladder.
 */
#include "Core/Base/Player/Ladder/Ladder.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"

#include <cmath>

namespace Vorlun::Systems {

engine::Vector3 Ladder::LadderCenter() const { return transform().TransformPoint(ladderCenter); }
engine::Vector3 Ladder::LadderUp() const { return transform().TransformPoint(ladderCenter + ladderUp); }
// The offsets add up in local space before the transform: centre (0,1,0), up (0,3,0) and exit
// (0,0,1) give the local point (0,4,1).
engine::Vector3 Ladder::LadderExit() const { return transform().TransformPoint(ladderCenter + ladderUp + ladderExit); }
engine::Collider* Ladder::Collider() const { return gameObject().GetComponent<engine::Collider>(); }

void Ladder::OnCreate() {
    if (Player::PlayerController::HasReference()) player = Player::PlayerController::Instance();
    Look();
}

Player::PlayerController* Ladder::FindPlayer() {
    if (!player && Player::PlayerController::HasReference()) player = Player::PlayerController::Instance();
    return player.Get();
}

Player::MouseLook* Ladder::Look() {
    if (!mouseLook && ScriptManager::HasReference())
        if (ScriptManager* rig = ScriptManager::Instance()) mouseLook = rig->gameObject().GetComponent<Player::MouseLook>();
    return mouseLook.Get();
}

bool Ladder::CheckForObstacles(engine::Vector3 position) {
    Player::PlayerController* p = FindPlayer();
    engine::CharacterController* capsule = p ? p->CharacterControl() : nullptr;
    // Without a player or a capsule there is nothing to measure with, and the way counts as clear.
    if (!capsule) return false;
    auto hit = engine::Physics::SphereCast(position, capsule->radius, engine::Vector3::Up(), capsule->height,
                                           p->surfaceCheckMask, engine::QueryTriggerInteraction::UseGlobal);
    if (!hit) return false;
    engine::Log("Ladder", hit->gameObject ? hit->gameObject->name() : std::string("?"));
    return true;
}

void Ladder::UseObject() {
    Player::PlayerController* p = FindPlayer();
    if (!p) return;
    // The look adds its yaw to the body's rotation it recorded at start, so the view ends up at
    // LadderLook.x in world terms once that yaw is taken off. Without a look the body's own yaw
    // stands in.
    const Player::MouseLook* look0 = Look();
    const float bodyYaw = look0 ? look0->playerOriginalRotation.EulerAngles().y : p->transform().eulerAngles().y;
    float yaw0 = std::fmod(bodyYaw, 360.0f);
    // fmod keeps the sign of its input, so a yaw of -90 becomes 270 here; with LadderLook.x at 180
    // the look yaw is then -90.
    if (yaw0 < 0) yaw0 += 360.0f;
    const engine::Vector2 look{LadderLook.x - yaw0, LadderLook.y};
    const engine::Vector3 playerPosition = p->transform().position();
    const float rise = LadderExit().y - playerPosition.y;
    engine::Collider* own = Collider();
    // The player is below the exit, so the cast starts at the ladder's centre line and the
    // player's own height, raised by the contact offset.
    if (rise > 0.00001f) {
        const engine::Vector3 from{LadderCenter().x, playerPosition.y + engine::Physics::DefaultContactOffset,
                                   LadderCenter().z};
        if (CheckForObstacles(from)) return;
        p->UseLadder(this, look, true);
    } else {
        // At or above the exit, the cast starts half a unit under the top point instead.
        if (CheckForObstacles(LadderUp() - engine::Vector3{0, 0.5f, 0})) return;
        p->UseLadder(this, look, false);
    }
    // Reached only after UseLadder; a blocked attempt returns earlier and leaves the collider on.
    // Nothing in this class enables it again.
    if (own) own->SetEnabled(false);
}

void Ladder::Reflect(engine::TypeBuilder<Ladder>& type) {
    type.Field("LadderLook", &Ladder::LadderLook);
    type.Field("ladderCenter", &Ladder::ladderCenter);
    type.Field("ladderUp", &Ladder::ladderUp);
    type.Field("ladderExit", &Ladder::ladderExit);
    type.Method("UseObject", &Ladder::UseObject);
}

}  // namespace Vorlun::Systems
