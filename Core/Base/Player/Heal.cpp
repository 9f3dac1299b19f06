/*
 * A used pickup passes its amount to the HealthManager on the player's object, then plays its
 * sound and destroys itself. With no player or no health component it does nothing and stays in
 * the world.
 */
#include "Core/Base/Player/Heal.h"

#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"

namespace Vorlun::Player {

void Heal::UseObject() {
    if (!PlayerController::HasReference()) return;
    auto* health = PlayerController::Reference->gameObject().GetComponent<HealthManager>();
    if (!health) return;
    health->ApplyHeal(HealAmout);
    // ApplyHeal leaves isMaximum alone, since only the manager's OnFrame updates it, so this reads
    // the same flag that decided the heal.
    if (health->isMaximum) return;  // refused: the pickup stays for later
    if (HealSound) engine::AudioSource::PlayClipAtPoint(HealSound, transform().position(), HealVolume);
    engine::Destroy(&gameObject());
}

void Heal::Reflect(engine::TypeBuilder<Heal>& type) {
    type.Field("HealAmout", &Heal::HealAmout);
    type.Field("HealSound", &Heal::HealSound);
    type.Field("HealVolume", &Heal::HealVolume);
    type.Method("UseObject", &Heal::UseObject);
}

}  // namespace Vorlun::Player
