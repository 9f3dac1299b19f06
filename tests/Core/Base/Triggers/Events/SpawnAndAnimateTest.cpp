/*
 * Covers two trigger components: ObjectSpawner, which creates an item from a template on start, on
 * entry or on a call, and TriggerAnimation, which plays an object's clip and a sound on the
 * player's first entry. The spawner tests leave the volume inactive until its spawn type is set,
 * then count the spawned fuses after each cause. Both halves also repeat the cause, to show that a
 * spent trigger stays quiet.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Triggers/Events/ObjectSpawner.h"
#include "Core/Base/Triggers/Events/TriggerAnimation.h"

#include "Engine/Core/Runtime.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Host/CaseName.h"

#include <functional>

namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::ObjectSpawner;
using Vorlun::Systems::TriggerAnimation;
using SpawnType = ObjectSpawner::SpawnType;

class ObjectSpawnerTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        Spawn("Saves")->AddComponent<Vorlun::Systems::SaveGameHandler>();
        point = Spawn("Shelf");
        point->transform().SetPosition({3, 1, -2});
        point->transform().SetRotation(engine::Quaternion::Euler(0, 45, 0));
        auto* volume = Volume("Spawner");
        // Activated by each test after it has chosen the spawn type, because the one-second delay
        // of OnStart must not begin under another type.
        volume->SetActive(false);
        spawner = volume->AddComponent<ObjectSpawner>();
        spawner->SpawnObjects.push_back({"fuse-guid", "Templates/Drop_Fuse"});
        spawner->SpawnPosition = point;
    }
    // Counts items by the name the spawner gives them: the template's name behind an "RS_" prefix,
    // so Templates/Drop_Fuse is found as RS_Drop_Fuse. The search includes inactive objects.
    int Fuses() const {
        int count = 0;
        for (InteractiveItem* item : engine::Runtime::Get().FindObjectsOfType<InteractiveItem>(true))
            if (item->gameObject().name() == "RS_Drop_Fuse") ++count;
        return count;
    }

    engine::GameObject* point = nullptr;
    ObjectSpawner* spawner = nullptr;
};

// The cause takes the base fixture because SpawnTypes is declared later; its lambdas cast down,
// which is valid since they run only inside SpawnTypes tests.
struct SpawnCase {
    const char* name;
    SpawnType type;
    // What makes this type spawn; every other case's cause is tried first and must not.
    std::function<void(ObjectSpawnerTest&, ObjectSpawner&)> cause;
};

// Enter and Wait are public so that the case lambdas, which are not members, can call them.
class SpawnTypes : public ObjectSpawnerTest, public ::testing::WithParamInterface<SpawnCase> {
public:
    void Enter() { spawner->OnTriggerEnter(*body); }
    // Slightly more than the one second an OnStart spawner waits.
    void Wait() { StepSeconds(1.1); }
};

TEST_P(SpawnTypes, SpawnsOnceAtThePointOnlyByItsOwnCause) {
    spawner->spawnType = GetParam().type;
    spawner->gameObject().SetActive(true);
    Step();
    auto& self = static_cast<SpawnTypes&>(*this);
    // Each cause that does not belong to the tested type is tried first. For OnStart the wait is
    // left out, as it would be the real cause.
    if (GetParam().type != SpawnType::OnStart) self.Wait();
    if (GetParam().type != SpawnType::ByTrigger) self.Enter();
    if (GetParam().type != SpawnType::ByEvent) spawner->Spawn();
    EXPECT_EQ(Fuses(), 0);

    GetParam().cause(*this, *spawner);
    ASSERT_EQ(Fuses(), 1);
    EXPECT_TRUE(spawner->isSpawned);
    engine::GameObject* fuse = engine::Runtime::Get().Find("RS_Drop_Fuse");
    ASSERT_NE(fuse, nullptr);
    EXPECT_FLOAT_EQ(fuse->transform().position().x, 3);
    EXPECT_NEAR(fuse->transform().eulerAngles().y, 45, 1e-3);
    // Items anywhere in the spawned hierarchy are checked, not just the root, inactive ones
    // included.
    for (InteractiveItem* item : fuse->GetComponentsInChildren<InteractiveItem>(true))
        EXPECT_EQ(item->disableType, InteractiveItem::DisableType::Destroy);

    // The same cause a second time must leave the count at one, as the spawner is already marked
    // as spawned.
    GetParam().cause(*this, *spawner);
    EXPECT_EQ(Fuses(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SpawnTypes,
    ::testing::Values(SpawnCase{"OnStartAfterOneSecond", SpawnType::OnStart,
                                [](ObjectSpawnerTest& t, ObjectSpawner&) { static_cast<SpawnTypes&>(t).Wait(); }},
                      SpawnCase{"ByTrigger", SpawnType::ByTrigger,
                                [](ObjectSpawnerTest& t, ObjectSpawner&) { static_cast<SpawnTypes&>(t).Enter(); }},
                      SpawnCase{"ByEvent", SpawnType::ByEvent, [](ObjectSpawnerTest&, ObjectSpawner& s) { s.Spawn(); }}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(ObjectSpawnerTest, WithoutSpawnOnceItSpawnsEachTimeAndARestoredFlagKeepsItSpent) {
    spawner->spawnType = SpawnType::ByEvent;
    spawner->spawnOnce = false;
    spawner->gameObject().SetActive(true);
    Step();
    spawner->Spawn();
    spawner->Spawn();
    EXPECT_EQ(Fuses(), 2);
    EXPECT_FALSE(spawner->isSpawned);

    spawner->isSpawned = true;  // as the save game writes it back
    // The flag wins even though spawnOnce is off, so the count stays at two.
    spawner->Spawn();
    EXPECT_EQ(Fuses(), 2);
}

class TriggerAnimationTest : public testtrig::TriggerTest {};

TEST_F(TriggerAnimationTest, ThePlayersFirstEntryPlaysTheDefaultClipAndTheSound) {
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "2D" : "positional");
        // Sounds from the previous pass are dropped, so the counts of "Crash" start from zero for
        // both settings.
        engine::AudioSystem::ClearCalls();
        auto* locker = Spawn("Locker");
        // Away from the volume at the origin, so a call position of 5 shows the sound was placed
        // at the animated object.
        locker->transform().SetPosition({5, 0, 0});
        engine::Animation* animation = Animated(*locker, "Fall", 1, true);
        auto* trigger = Volume("Corner")->AddComponent<TriggerAnimation>();
        trigger->AnimationObject = locker;
        trigger->AnimationSound = Clip("Crash");
        trigger->is2D = flat;
        Step();
        auto* crate = Spawn("Crate")->AddComponent<engine::BoxCollider>();
        trigger->OnTriggerEnter(*crate);
        EXPECT_FALSE(trigger->isPlayed);

        trigger->OnTriggerEnter(*body);
        EXPECT_TRUE(animation->isPlaying());
        EXPECT_TRUE(trigger->isPlayed);
        ASSERT_EQ(Played("Crash"), 1);
        const auto calls = engine::AudioSystem::calls();
        EXPECT_FLOAT_EQ(calls.back().volume, 0.5f);
        EXPECT_FLOAT_EQ(calls.back().position.x, 5);

        // Stopped by hand so that a replay on the second entry would be visible.
        animation->Stop();
        trigger->OnTriggerEnter(*body);
        EXPECT_FALSE(animation->isPlaying());
        EXPECT_EQ(Played("Crash"), 1);
    }
}

}  // namespace
