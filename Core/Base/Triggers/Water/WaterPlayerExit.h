#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ITriggerListener.h"

namespace Vorlun::Player {
class PlayerController;
}

namespace Vorlun::Systems {

// A trigger at a bank or ladder top that carries a swimming player out of the water.
class WaterPlayerExit : public engine::Component, public engine::ITriggerListener {
public:
    // Stored as an int in scene data: only append.
    enum class LerpWith { PlayerX = 0, PlayerZ = 1 };

    engine::Ref<Player::PlayerController> player;
    LerpWith lerpWith = LerpWith::PlayerX;
    engine::Vector3 LerpOffset;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<WaterPlayerExit>& type);
};

}  // namespace Vorlun::Systems
