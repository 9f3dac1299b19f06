/*
 * Uses a healing pickup on the player of the health fixture and checks that it is spent only when
 * the heal is accepted. Pickup builds the object with an amount and a clip; the tests then trigger
 * UseObject, by message or directly, and look at the pending destruction and, where a player can
 * be healed, the health and recorded sounds.
 */
#include "Core/Base/Player/Heal.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Game/Notification.h"
#include "tests/Core/Base/Player/HealthFixture.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Variant.h"

#include <gtest/gtest.h>

namespace {

class HealPickupTest : public HealthTest {
protected:
    Vorlun::Player::Heal* Pickup(float amount) {
        auto* heal = Spawn("Medkit")->AddComponent<Vorlun::Player::Heal>();
        heal->HealAmout = amount;
        heal->HealSound = engine::AudioClip::Create("HealSound", 1);
        return heal;
    }
};

TEST_F(HealPickupTest, UseHealsPlaysItsSoundAndRemovesThePickup) {
    // 100 - 40 + 25 gives 85, below the cap of 200, so the heal counts in full.
    health->ApplyDamage(40);
    auto* heal = Pickup(25);
    engine::AudioSystem::ClearCalls();
    heal->gameObject().SendMessage("UseObject");
    EXPECT_FLOAT_EQ(health->Health, 85);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 1u);
    EXPECT_TRUE(heal->gameObject().IsPendingDestroy());
}

TEST_F(HealPickupTest, AtTheCapTheHealIsRefusedAndThePickupStays) {
    health->Health = 200;
    // The cap is noticed during a frame, so one must pass before the pickup is used.
    Step();
    auto* heal = Pickup(25);
    engine::AudioSystem::ClearCalls();
    heal->UseObject();
    EXPECT_FLOAT_EQ(health->Health, 200);
    EXPECT_FALSE(heal->gameObject().IsPendingDestroy());
    EXPECT_TRUE(engine::AudioSystem::CallsNamed("PlayClipAtPoint").empty());
    ASSERT_EQ(manager->Notifications.size(), 1u);
    EXPECT_EQ(manager->Notifications[0]->GetComponent<Vorlun::UI::Notification>()->id, "MaxHealth");
    Step();
    EXPECT_FALSE(heal->gameObject().IsPendingDestroy());
}

TEST_F(HealPickupTest, APlayerWithoutHealthLeavesThePickupInTheWorld) {
    engine::Destroy(health);
    Step();
    auto* heal = Pickup(25);
    heal->UseObject();
    EXPECT_FALSE(heal->gameObject().IsPendingDestroy());
}

}  // namespace
