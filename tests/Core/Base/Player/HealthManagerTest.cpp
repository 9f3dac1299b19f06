/*
 * Exercises the player's health from damage, healing and regeneration to death and the restoring
 * of a saved value. Some effects land inside the call, such as the new health and the blood
 * overlay; others wait for a frame, such as death, the cap and the HUD text, so the tests place
 * their steps with care. Derived fixtures override Tune to change settings before the first frame.
 * Results are read from the component, the overlay, the player controller, the collected HUD lines
 * and the log.
 */
#include "Core/Base/Player/Camera/CameraBloodEffect.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/UI/Game/Notification.h"
#include "tests/Core/Base/Player/HealthFixture.h"
#include "tests/Host/CaseName.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Vorlun::Player::HealthManager;

// ---- Death and the health text

struct DeathCase {
    const char* name;
    float health;
    bool dead;
    const char* shown;  // the text on the HUD after the frame; alive cases only
};

class HealthDeathTest : public HealthTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(HealthDeathTest, DiesAtOrBelowNineTenthsAndShowsTheRoundedHealthOtherwise) {
    const DeathCase& c = GetParam();
    // Writing the field directly skips the damage path, so the verdict comes purely from the check
    // made in the next frame.
    health->Health = c.health;
    Step();
    EXPECT_EQ(health->isDead, c.dead);
    if (c.dead) {
        // Death also levels the value: a health of -12 reads 0 afterwards, the same as one of 0.9.
        EXPECT_FLOAT_EQ(health->Health, 0);
        EXPECT_FALSE(health->IsAlive());
        EXPECT_EQ(Count("hud: Death panel shown"), 1);
    } else {
        EXPECT_FLOAT_EQ(health->Health, c.health);
        EXPECT_EQ(healthText->text(), c.shown);
        EXPECT_EQ(Count(std::string("hud: HealthText: ") + c.shown), 1);
        EXPECT_EQ(Count("hud: Death panel shown"), 0);
    }
}

// The two half values tell the rounding rule apart: rounding halves up would show 2.5 as 3, while
// rounding to even gives 2, and 3.5 becomes 4 either way. The empty text of the dead cases is not
// compared.
INSTANTIATE_TEST_SUITE_P(Thresholds, HealthDeathTest,
                         ::testing::Values(DeathCase{"exactly 0.9", 0.9f, true, ""},
                                           DeathCase{"0.91", 0.91f, false, "1"},
                                           DeathCase{"zero", 0, true, ""},
                                           DeathCase{"below zero", -12, true, ""},
                                           DeathCase{"half rounds to even 2", 2.5f, false, "2"},
                                           DeathCase{"half rounds to even 4", 3.5f, false, "4"},
                                           DeathCase{"low but alive", 15, false, "15"}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(HealthTest, HealthTextPrintsOncePerChange) {
    EXPECT_EQ(Count("hud: HealthText: 100"), 1) << "shown at the first frame";
    // Three more frames with unchanged health must add no line, so the count stays at one; only
    // the hit that brings it to 90 prints again.
    Step(3);
    EXPECT_EQ(Count("hud: HealthText: 100"), 1) << "the same text is no news";
    health->ApplyDamage(10);
    Step();
    EXPECT_EQ(Count("hud: HealthText: 90"), 1);
}

TEST_F(HealthTest, TextColourPulsesToRedAtLowHealthAndCreepsBackAfter) {
    ASSERT_TRUE(healthText->color == health->HealthColor);
    // Leaves a health of 10, low enough for the pulse to start.
    health->ApplyDamage(90);
    StepSeconds(1.2);  // more than one pulse, so the factor has come near 1
    EXPECT_TRUE(healthText->color == health->CurColor);
    EXPECT_NEAR(health->CurColor.r, 0.9f, 1e-3f);
    EXPECT_NEAR(health->CurColor.g, 0, 1e-3f);
    EXPECT_NEAR(health->CurColor.b, 0, 1e-3f);

    health->ApplyHeal(50);
    EXPECT_TRUE(health->CurColor == health->AddHealthColor);
    Step();
    // The green channel is sampled one frame after the heal, because red has almost none of it. A
    // second later it must have risen, yet still be short of the normal colour, which pins a
    // gradual return instead of a jump.
    const float green = health->CurColor.g;
    StepSeconds(1);
    EXPECT_GT(health->CurColor.g, green) << "back toward the normal colour";
    EXPECT_LT(health->CurColor.g, health->HealthColor.g) << "slowly";
}

TEST_F(HealthTest, DeathRunsOnceWhateverFollows) {
    health->ApplyDamage(150);
    Step();
    ASSERT_TRUE(health->isDead);
    EXPECT_EQ(menu->currentPanel(), "Dead");
    EXPECT_FALSE(Active(manager->gamePanels.MainGamePanel));

    // Both ways of dying are tried again on a dead player. A second run of the sequence would
    // print another panel line, and a hit that still counted would push the health to -30.
    health->ApplyDamage(30);
    health->InstantDeath();
    Step(5);
    EXPECT_FLOAT_EQ(health->Health, 0) << "a hit on a dead player changes nothing";
    EXPECT_EQ(Count("hud: Death panel shown"), 1) << "one death panel, one line";
}

TEST_F(HealthTest, InstantDeathKillsAtTheNextFrameWithFullBlood) {
    health->InstantDeath();
    // The blood is set inside the call while isDead waits for the frame, so code that calls
    // InstantDeath cannot read isDead straight afterwards as the answer.
    EXPECT_FLOAT_EQ(blood->bloodAmount, 1);
    EXPECT_FALSE(health->isDead) << "the frame runs the death sequence";
    Step();
    EXPECT_TRUE(health->isDead);
    EXPECT_EQ(Count("hud: Death panel shown"), 1);
}

// ---- Damage

TEST_F(HealthTest, NegativeDamageIsRefusedWithAnErrorAndNeverHeals) {
    health->ApplyDamage(-50);
    // Subtracting -50 would have raised the health to 150, so an unchanged 100 shows that the
    // amount was turned away before the arithmetic.
    EXPECT_FLOAT_EQ(health->Health, 100);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0);
    EXPECT_EQ(logs.Count("Refused a negative damage of -50"), 1) << logs.Dump();
}

TEST_F(HealthTest, TheMessageByNameReachesTheHealth) {
    // The message carries an integer in a Variant and has to find the method by its name, so
    // renaming ApplyDamage breaks senders that the compiler cannot point out.
    player->SendMessage("ApplyDamage", engine::Variant{25});
    EXPECT_FLOAT_EQ(health->Health, 75);
}

TEST_F(HealthTest, EachHitRaisesTheBloodByATenthUpToTheMaximumThenItFades) {
    health->maxPainAmount = 0.25f;
    health->painWait = 1;
    health->ApplyDamage(1);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.1f);
    health->ApplyDamage(1);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.2f);
    // A third tenth would make 0.3, so the maximum of 0.25 cuts it short.
    health->ApplyDamage(1);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.25f);

    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.25f) << "waits painWait before fading";
    // 1.5 seconds after the last hit, one second has gone on the wait and half a second on the
    // fade. The bounds lie loosely around half of 0.25, so the exact frame count does not matter.
    StepSeconds(0.6);  // half of the one-second fade
    EXPECT_GT(blood->bloodAmount, 0.05f);
    EXPECT_LT(blood->bloodAmount, 0.2f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0);
}

TEST_F(HealthTest, AHitRestartsTheBloodWait) {
    health->painWait = 1;
    health->ApplyDamage(1);
    StepSeconds(0.8);
    health->ApplyDamage(1);
    // The second hit comes at 0.8 seconds and the check at 1.6. Counted from the first hit, the
    // fade would have begun at 1.0 and the blood would already be under 0.2; counted from the
    // second, it is not due until 1.8.
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.2f) << "the second hit started a new wait";
}

TEST_F(HealthTest, HitSoundsNeedTheAudioSourceAndAMissingOneIsLoggedOnce) {
    health->DamageSounds = {engine::AudioClip::Create("Hurt1", 1), engine::AudioClip::Create("Hurt2", 1)};
    health->ApplyDamage(5);
    health->ApplyDamage(5);
    EXPECT_FLOAT_EQ(health->Health, 90) << "the damage still lands";
    EXPECT_EQ(logs.Count("the hit sounds are skipped"), 1) << logs.Dump();

    // The source is added only after two hits have gone without one, and the next hits must still
    // use it, so the earlier miss may not switch the sounds off for good.
    auto* source = player->AddComponent<engine::AudioSource>();
    engine::AudioSystem::ClearCalls();
    health->ApplyDamage(5);
    health->ApplyDamage(5);
    auto shots = engine::AudioSystem::CallsNamed("PlayOneShot");
    ASSERT_EQ(shots.size(), 2u);
    // With two clips, barring a repeat leaves just one choice for the second hit, so this
    // comparison does not depend on chance.
    EXPECT_NE(shots[0].clip, shots[1].clip) << "never the sound played last";
    EXPECT_EQ(source->oneShotCount(), 2);
}

// ---- Zero times

struct ZeroTimeCase {
    const char* name;
    float timeScale;
    float painWait;
};

class HealthZeroTimeTest : public HealthTest, public ::testing::WithParamInterface<ZeroTimeCase> {
protected:
    void Tune(HealthManager& h) override {
        // Zero durations are the risky input here: a fade divided by a zero time gives infinity,
        // or NaN when the paused frame time is zero as well. Regeneration is on so that its own
        // zero wait runs through the same frames.
        h.painStopTime = 0;
        h.painWait = GetParam().painWait;
        h.timeWaitAfterDamage = 0;
        h.regeneration = true;
        h.regenerationSpeed = 5;
    }
};

TEST_P(HealthZeroTimeTest, FinishesAtOnceWithoutNaNInTheBlood) {
    engine::Time::SetTimeScale(GetParam().timeScale);
    health->ApplyDamage(20);
    if (GetParam().painWait == 0) {
        // This is checked before any step: with neither wait nor fade time, the tenth added by the
        // hit has to be gone when ApplyDamage returns.
        EXPECT_FLOAT_EQ(blood->bloodAmount, 0) << "over within the hit itself";
    }
    Step(3);
    EXPECT_TRUE(std::isfinite(blood->bloodAmount));
    // Without a wait the fade is over at once; a wait stands still while paused.
    EXPECT_FLOAT_EQ(blood->bloodAmount, GetParam().painWait == 0 ? 0.0f : 0.1f);
    EXPECT_TRUE(std::isfinite(health->Health));
    // Only a lower bound is asked for, because regeneration may already have added to the
    // remaining 80 when time is running.
    EXPECT_GE(health->Health, 80);
}

INSTANTIATE_TEST_SUITE_P(Times, HealthZeroTimeTest,
                         ::testing::Values(ZeroTimeCase{"paused no wait", 0, 0}, ZeroTimeCase{"running no wait", 1, 0},
                                           ZeroTimeCase{"paused with wait", 0, 2}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Low health

class HealthLowTest : public HealthTest {
protected:
    // The slow speeds are far from the normal 3 and 7, so both the switch and the way back show
    // clearly in the controller.
    void Tune(HealthManager& h) override {
        h.lowHealthSettings = true;
        h.lowWalkSpeed = 1;
        h.lowRunSpeed = 1.5f;
    }
};

TEST_F(HealthLowTest, EntryRewritesTheSpeedsAndExitRestoresThem) {
    ASSERT_FLOAT_EQ(health->normalWalk, 3);
    ASSERT_FLOAT_EQ(health->normalRun, 7);
    health->ApplyDamage(85);  // 15: at lowHealth counts
    EXPECT_TRUE(health->lowHealthMode);
    EXPECT_FLOAT_EQ(controller->basicSettings.walkSpeed, 1);
    EXPECT_FLOAT_EQ(controller->basicSettings.runSpeed, 1.5f);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 1) << "full blood at once";

    // 15 + 20 gives 35, which is out of the low range, so the saved normal speeds must return to
    // the controller.
    health->ApplyHeal(20);
    Step();
    EXPECT_FALSE(health->lowHealthMode);
    EXPECT_FLOAT_EQ(controller->basicSettings.walkSpeed, 3);
    EXPECT_FLOAT_EQ(controller->basicSettings.runSpeed, 7);

    StepSeconds(1.9);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 1) << "the fade waits two seconds, not painWait";
    // 3.4 seconds have now passed since the heal, more than the two of the wait and the one of the
    // fade together.
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0);
}

TEST_F(HealthLowTest, ARestoredLowHealthEntersLowHealthAtTheNextFrame) {
    // RestoreHealth sets the value without a hit, so low health has to be detected by the frame
    // itself and not just inside ApplyDamage.
    ASSERT_TRUE(health->RestoreHealth(10));
    Step();
    EXPECT_TRUE(health->lowHealthMode);
    EXPECT_FLOAT_EQ(controller->basicSettings.walkSpeed, 1);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 1);
}

TEST_F(HealthTest, WithoutLowHealthSettingsTheSpeedsStay) {
    health->ApplyDamage(90);
    // The mode flag is still raised at a health of 10; the setting decides only whether the
    // controller's speeds are rewritten.
    EXPECT_TRUE(health->lowHealthMode);
    EXPECT_FLOAT_EQ(controller->basicSettings.walkSpeed, 3);
    EXPECT_FLOAT_EQ(controller->basicSettings.runSpeed, 7);
}

// ---- Healing and the cap

TEST_F(HealthTest, AHealMayPassTheCapUntilTheFrameEnds) {
    // 150 is below the cap, so the heal is accepted whole and gives 250. The following frame trims
    // it to 200 and raises isMaximum, which is what makes later heals be refused.
    health->Health = 150;
    Step();
    health->ApplyHeal(100);
    EXPECT_FLOAT_EQ(health->Health, 250);
    EXPECT_TRUE(health->CurColor == health->AddHealthColor);
    Step();
    EXPECT_FLOAT_EQ(health->Health, 200);
    EXPECT_TRUE(health->isMaximum);
}

TEST_F(HealthTest, AHealAtTheCapIsRefusedWithAWarningMessageShownOnce) {
    health->Health = 200;
    // isMaximum is set by a frame and not by the assignment; without this step the first heal
    // would be accepted.
    Step();
    ASSERT_TRUE(health->isMaximum);
    health->ApplyHeal(10);
    health->ApplyHeal(10);
    EXPECT_FLOAT_EQ(health->Health, 200);
    ASSERT_EQ(manager->Notifications.size(), 1u) << "the id keeps one message on screen";
    auto* note = manager->Notifications[0]->GetComponent<Vorlun::UI::Notification>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->id, "MaxHealth");
}

TEST_F(HealthTest, ADeadPlayerIsNotHealed) {
    health->InstantDeath();
    Step();
    // A heal that counted would leave a dead player with 50 health.
    health->ApplyHeal(50);
    EXPECT_FLOAT_EQ(health->Health, 0);
}

// ---- Regeneration

class HealthRegenTest : public HealthTest {
protected:
    void Tune(HealthManager& h) override {
        h.regeneration = true;
        h.regenerationSpeed = 20;
        h.timeWaitAfterDamage = 1;
        h.maxRegenerateHealth = 100;
    }
};

TEST_F(HealthRegenTest, RegeneratesAfterTheWaitAndStopsExactlyAtTheCeiling) {
    health->ApplyDamage(40);
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(health->Health, 60);
    StepSeconds(1);
    // At 1.9 seconds the regeneration is under way but unfinished. The last three seconds are more
    // than it needs, so landing on exactly 100 shows that the final increment is clipped to the
    // ceiling.
    EXPECT_GT(health->Health, 60);
    EXPECT_LT(health->Health, 100);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(health->Health, 100);
}

TEST_F(HealthRegenTest, AHitLeavingTooLittleHealthStopsRegeneration) {
    health->ApplyDamage(40);
    StepSeconds(1.5);
    const float before = health->Health;
    ASSERT_GT(before, 60);
    // The cast drops the fraction, so what remains lies between 5 and 6: from 70.4 the hit is 70 -
    // 5 = 65 and 5.4 is left. That keeps the player alive, yet too weak to regenerate during the
    // three seconds that follow.
    health->ApplyDamage(static_cast<int>(before) - 5);  // leaves about 5, below minHelathForRegen
    const float left = health->Health;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(health->Health, left);
}

TEST_F(HealthRegenTest, HealthAboveTheCeilingIsLeftAlone) {
    health->Health = 150;
    // The 140 left is above maxRegenerateHealth but below the cap of 200, so regeneration must
    // neither add to it nor pull it down to 100.
    health->ApplyDamage(10);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(health->Health, 140);
}

// ---- Restoring a saved health

struct RestoreCase {
    const char* name;
    // A double, so that it can hold values a float cannot: 1e300 is finite here but has no finite
    // float, and has to be refused like a true infinity.
    double saved;
    bool accepted;
};

class HealthRestoreTest : public HealthTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(HealthRestoreTest, TakesOnlyFiniteFloats) {
    const RestoreCase& c = GetParam();
    EXPECT_EQ(health->RestoreHealth(c.saved), c.accepted);
    if (c.accepted) {
        EXPECT_FLOAT_EQ(health->Health, static_cast<float>(c.saved));
        EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    } else {
        // A refusal leaves the current health as it was, without falling back to zero and killing
        // the player.
        EXPECT_FLOAT_EQ(health->Health, 100);
        EXPECT_EQ(logs.Count("Refused a saved health that is not a finite number"), 1) << logs.Dump();
    }
    // The frame's own clamping and rounding work on the value too, and it must still be finite
    // after them.
    Step();
    EXPECT_TRUE(std::isfinite(health->Health));
}

INSTANTIATE_TEST_SUITE_P(Values, HealthRestoreTest,
                         ::testing::Values(RestoreCase{"NaN", std::numeric_limits<double>::quiet_NaN(), false},
                                           RestoreCase{"infinity", std::numeric_limits<double>::infinity(), false},
                                           RestoreCase{"minus infinity", -std::numeric_limits<double>::infinity(), false},
                                           RestoreCase{"beyond float range", 1e300, false},
                                           RestoreCase{"ordinary", 42.5, true}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Configuration

TEST_F(HealthTest, ASceneWithEverythingLogsNoError) {
    Step(3);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

class HealthNoBloodTest : public HealthTest {
protected:
    // The camera is cleared before the first frame, so the health finds no blood overlay at all
    // while it runs.
    void Tune(HealthManager& /*h*/) override { scripts->MainCamera = {}; }
};

TEST_F(HealthNoBloodTest, AMissingOverlayIsOneErrorAndTheHealthStillWorks) {
    // The hit leaves 5, which enters low health, and the heal lifts it to 55, which leaves it
    // again; both transitions, and the fade after them, have to cope without an overlay.
    health->ApplyDamage(95);
    health->ApplyHeal(50);
    Step(200);  // past the blood fade
    EXPECT_FLOAT_EQ(health->Health, 55);
    EXPECT_FALSE(health->lowHealthMode);
    // The rig's other scripts report the missing camera too; the health reports it once.
    std::vector<std::string> healthErrors;
    for (const std::string& e : logs.Errors())
        if (e.find("[HealthManager]") != std::string::npos) healthErrors.push_back(e);
    ASSERT_EQ(healthErrors.size(), 1u) << logs.Dump();
    EXPECT_NE(healthErrors[0].find("No CameraBloodEffect"), std::string::npos) << healthErrors[0];
}

}  // namespace
