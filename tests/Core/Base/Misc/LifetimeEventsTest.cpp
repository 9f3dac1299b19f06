/*
 * Checks four small components that destroy their object or fire an event when it is switched or
 * destroyed. The trigger fixture supplies Bind, which ties an event to a named message, and the
 * probe that counts those messages; the tests move time with Step and read the counters.
 */
#include "Core/Base/Misc/DestroyAfter.h"
#include "Core/Base/Misc/DestroyAfterCall.h"
#include "Core/Base/Misc/DisableEnableEvent.h"
#include "Core/Base/Misc/OnDestroyEvent.h"

#include "Engine/Core/Runtime.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"

namespace {

using namespace Vorlun::Systems;

class LifetimeEventsTest : public testtrig::TriggerTest {
protected:
    bool Exists(const char* name) const { return engine::Runtime::Get().Find(name) != nullptr; }
};

TEST_F(LifetimeEventsTest, DestroyAfterEndsItsObjectAfterTheDelayOrWhenSwitchedOff) {
    Spawn("Flare")->AddComponent<DestroyAfter>()->destroyAfter = 1;
    Spawn("Smoke")->AddComponent<DestroyAfter>()->destroyAfter = 1;
    Step();
    // Smoke goes right after being switched off, well before its delay of 1 s, while Flare needs
    // the whole time: it is there after 0.8 s and gone after 1.1 s.
    engine::Runtime::Get().Find("Smoke")->SetActive(false);
    Step();
    EXPECT_FALSE(Exists("Smoke"));
    StepSeconds(0.8);
    EXPECT_TRUE(Exists("Flare"));
    StepSeconds(0.3);
    EXPECT_FALSE(Exists("Flare"));
}

TEST_F(LifetimeEventsTest, DestroyAfterCallEndsItsObjectWhenAsked) {
    auto* piece = Spawn("Piece")->AddComponent<DestroyAfterCall>();
    Step();
    // The number sent along is the delay: still there at 0.4 s, gone at 0.6 s.
    piece->gameObject().SendMessage("DestroyObject", 0.5f);
    StepSeconds(0.4);
    EXPECT_TRUE(Exists("Piece"));
    StepSeconds(0.2);
    EXPECT_FALSE(Exists("Piece"));
}

TEST_F(LifetimeEventsTest, DisableEnableEventFiresOnItsOwnTransitionOnly) {
    auto* onDisable = Spawn("OnDisable")->AddComponent<DisableEnableEvent>();
    Bind(onDisable->m_Event, "Fire");
    auto* onEnable = Spawn("OnEnable");
    // Switched off before the component is added, so the first enabling happens under the test's
    // control.
    onEnable->SetActive(false);
    auto* enabling = onEnable->AddComponent<DisableEnableEvent>();
    enabling->eventOn = DisableEnableEvent::EventOn::Enable;
    Bind(enabling->m_Event, "Back");
    Step();
    EXPECT_EQ(probe->fired, 0);  // its first enabling is no event of the disable kind

    onEnable->SetActive(true);
    EXPECT_EQ(probe->back, 1);
    onEnable->SetActive(false);
    onEnable->SetActive(true);
    EXPECT_EQ(probe->back, 2);

    onDisable->gameObject().SetActive(false);
    EXPECT_EQ(probe->fired, 1);
    onDisable->gameObject().SetActive(true);
    EXPECT_EQ(probe->fired, 1);
}

TEST_F(LifetimeEventsTest, OnDestroyEventFiresWhenItsObjectGoes) {
    auto* watched = Spawn("Watched")->AddComponent<OnDestroyEvent>();
    Bind(watched->m_Event, "Fire");
    Step();
    EXPECT_EQ(probe->fired, 0);
    engine::Destroy(&watched->gameObject());
    Step();
    EXPECT_EQ(probe->fired, 1);
}

}  // namespace
