/*
 * Turns polled zombie state into lines that are reported once per change. Each poll first works
 * out whether the player lost health since the poll before, then hands that one answer to Look for
 * each zombie not about to be destroyed, and last drops the entries no zombie refreshed. Look
 * compares the zombie's present state with the copy in its entry, reports the differences and
 * updates the copy.
 */
#include "App/ZombieWatch.h"

#include "Core/Base/NPC/NPCHealth.h"
#include "Core/Base/NPC/ZombieBehaviourAI.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace {

using Vorlun::Systems::ZombieBehaviourAI;

void Say(const ZombieBehaviourAI& zombie, const char* what) {
    engine::Observe(engine::ObservationKind::Info, zombie.gameObject().name() + " " + what);
}

}  // namespace

void ZombieWatch::Poll() {
    ++poll_;
    engine::Runtime& rt = engine::Runtime::Get();
    if (!player_.IsValid()) {
        player_ = rt.FindObjectOfType<Vorlun::Player::HealthManager>(true);
        // A newly found player's health becomes the baseline, so going from a player at 100 to
        // another at 40 does not read as a hurt.
        if (player_.IsValid()) playerHealth_ = player_->Health;
    }
    bool playerHurt = false;
    if (Vorlun::Player::HealthManager* player = player_.Get()) {
        playerHurt = player->Health < playerHealth_;
        playerHealth_ = player->Health;
    }
    const double now = engine::Time::unscaledTime();
    for (ZombieBehaviourAI* zombie : rt.FindObjectsOfType<ZombieBehaviourAI>(true))
        if (!zombie->IsPendingDestroy()) Look(*zombie, playerHurt, now);
    // Zombies pending destruction were skipped above, so their entries go in this same poll.
    std::erase_if(zombies_, [this](const auto& entry) { return entry.second.poll != poll_; });
}

void ZombieWatch::Look(ZombieBehaviourAI& zombie, bool playerHurt, double now) {
    using Primary = ZombieBehaviourAI::PrimaryBehaviour;
    const bool asleep = zombie.sleepBehaviour != ZombieBehaviourAI::StartingSleep::None;
    const bool screaming = zombie.secondaryBehaviour == ZombieBehaviourAI::SecondaryBehaviour::Scream;
    // The chase shows once the zombie is free to run (not still screaming or standing up); it
    // lasts, through short pauses, until the zombie gives the threat up.
    const bool hunting = zombie.primaryBehaviour == Primary::Chase && zombie.canChasePlayer;
    const bool running = hunting && !zombie.secondaryPending;
    const bool striking = !zombie.canAttack;
    const Vorlun::Systems::NPCHealth* health = zombie.health.Get();
    const int hp = health ? health->Health : 0;

    auto [it, fresh] = zombies_.try_emplace(zombie.Id());
    Seen& seen = it->second;
    seen.poll = poll_;
    if (fresh) seen.firstSeen = now;
    // On the unscaled clock, a zombie first seen at 10.0 has its changes copied without a word
    // until 10.25.
    if (fresh || now < seen.firstSeen + SettleSeconds) {
        seen.asleep = asleep;
        seen.screaming = screaming;
        seen.chasing = running;
        seen.striking = striking;
        seen.struck = false;
        seen.dead = zombie.isDead;
        seen.health = hp;
        return;
    }
    if (seen.dead) return;

    if (seen.asleep && !asleep) Say(zombie, "wakes");
    seen.asleep = asleep;
    if (!seen.screaming && screaming) Say(zombie, "screams");
    seen.screaming = screaming;
    if (!seen.chasing && running) {
        Say(zombie, "runs at you");
        seen.chasing = true;
    }
    // Only the start of a strike clears the mark, so one strike that hurts over several frames is
    // reported once.
    if (striking && !seen.striking) seen.struck = false;
    seen.striking = striking;
    if (striking && playerHurt && !seen.struck) {
        Say(zombie, "strikes you");
        seen.struck = true;
    }
    if (hp < seen.health) Say(zombie, "is hit");
    seen.health = hp;
    // Comes after the health check, so a killing blow gives "is hit" and then "dies"; returning
    // here keeps a dead zombie from also losing the player.
    if (zombie.isDead) {
        Say(zombie, "dies");
        seen.dead = true;
        return;
    }
    if (seen.chasing && !hunting) {
        Say(zombie, "loses you");
        seen.chasing = false;
    }
}
