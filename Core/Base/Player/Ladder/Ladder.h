#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace engine {
class Collider;
}

namespace Vorlun::Player {
class MouseLook;
class PlayerController;
}  // namespace Vorlun::Player

namespace Vorlun::Systems {

// A climbable ladder: the player uses it and is carried onto it; its points are offsets in the
// ladder's own space.
class Ladder : public engine::Component {
public:
    engine::Vector2 LadderLook;  // x yaw in world degrees, y pitch
    engine::Vector3 ladderCenter;
    engine::Vector3 ladderUp;
    engine::Vector3 ladderExit;

    engine::Vector3 LadderCenter() const;
    engine::Vector3 LadderUp() const;
    engine::Vector3 LadderExit() const;
    engine::Collider* Collider() const;

    // The interaction's use message.
    void UseObject();

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<Ladder>& type);

private:
    // True when a capsule-wide sphere cast straight up from `position` hits something.
    bool CheckForObstacles(engine::Vector3 position);
    Player::PlayerController* FindPlayer();
    Player::MouseLook* Look();

    engine::Ref<Player::PlayerController> player;
    engine::Ref<Player::MouseLook> mouseLook;
};

}  // namespace Vorlun::Systems
