/*
 * Removes a bullet when its lifetime ends or when it hits something, whichever comes first. With
 * raycastCheck on, OnFrame does the hit test and collisions are ignored; with it off, the
 * collision callback decides, and objects tagged Player do not stop the bullet.
 */
#include "Core/Base/ArmsItems/Weapon/Bullet.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics.h"

namespace Vorlun::Player {

// The weapon places a bullet after it is created, so its path starts where it stands at start.
void Bullet::OnStart() {
    if (raycastCheck) lastPosition = transform().position();
    StartRoutine(DestroyAfterLifetime());
}

engine::Routine Bullet::DestroyAfterLifetime() {
    co_await engine::WaitForSeconds(timeAlive);
    engine::Destroy(&gameObject());
}

void Bullet::OnFrame() {
    if (!raycastCheck) return;
    const engine::Vector3 now = transform().position();
    // The line covers the whole stretch since the last frame, so a fast bullet cannot skip a thin
    // obstacle between two positions.
    if (engine::Physics::Linecast(lastPosition, now, checkMask)) {
        engine::Destroy(&gameObject());
        return;
    }
    lastPosition = now;
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    if (raycastCheck) return;
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) return;
    engine::Destroy(&gameObject());
}

void Bullet::Reflect(engine::TypeBuilder<Bullet>& type) {
    type.Field("checkMask", &Bullet::checkMask);
    type.Field("raycastCheck", &Bullet::raycastCheck);
    type.Field("timeAlive", &Bullet::timeAlive).Range(0, 1e6);
    type.Field("lastPosition", &Bullet::lastPosition).Hidden();
}

}  // namespace Vorlun::Player
