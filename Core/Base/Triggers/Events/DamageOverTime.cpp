/*
 * Damages the player while they stand in a trigger volume. The stay callback counts a timer down
 * and hits once it has run out, and the exit callback clears that timer so the next entry hits at
 * once. The health target is looked up at creation unless the scene already set it.
 */
#include "Core/Base/Triggers/Events/DamageOverTime.h"

#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

void DamageOverTime::OnCreate() {
    if (!health.IsValid() && Player::PlayerController::HasReference())
        health = Player::PlayerController::Instance()->gameObject().GetComponent<Player::HealthManager>();
}

void DamageOverTime::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Player::HealthManager* player = health.Get();
    if (!player) return;
    // With DamageEvery at 2 and steps of 0.5 s, a hit sets 2, four calls bring it to 0, and the
    // fifth hits again.
    if (time > 0) {
        time -= engine::Time::deltaTime();
        return;
    }
    player->ApplyDamage(Damage);
    time = DamageEvery;
}

void DamageOverTime::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) time = 0;
}

void DamageOverTime::Reflect(engine::TypeBuilder<DamageOverTime>& type) {
    type.Field("Damage", &DamageOverTime::Damage);
    type.Field("DamageEvery", &DamageOverTime::DamageEvery).Range(0, 1e6);
    type.Field("health", &DamageOverTime::health);
}

}  // namespace Vorlun::Systems
