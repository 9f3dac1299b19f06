#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ICollisionListener.h"

#include <cstdint>

namespace Vorlun::Player {

// The visual bullet a firearm may fire: it lives a short while and goes at the first thing it
// meets, found by a line cast along its path or, without that, by a collision.
class Bullet : public engine::Component, public engine::ICollisionListener {
public:
    uint32_t checkMask = 0;
    bool raycastCheck = false;
    float timeAlive = 2;  // scaled seconds
    engine::Vector3 lastPosition{0, 0, 0};

    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<Bullet>& type);

private:
    engine::Routine DestroyAfterLifetime();
};

}  // namespace Vorlun::Player
