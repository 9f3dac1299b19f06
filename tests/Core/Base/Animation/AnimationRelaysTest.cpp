/*
 * Tests four small animation helpers on a stepped engine: a one-shot clip player, a sound player
 * driven by event names, a texture that steps through its tiles, and a rotator that ignores the
 * time scale. The tests spawn an object, set the component's fields, then call it or let time
 * pass, and read the result from the engine's state or from the recorded audio calls. Where a
 * component needs its neighbours or settings at start-up, the object stays inactive until they are
 * in place.
 */
#include "Core/Base/Animation/AnimatedTiledTexture.h"
#include "Core/Base/Animation/AnimationPlayEvent.h"
#include "Core/Base/Animation/AnimationSoundEvents.h"
#include "Core/Base/Animation/Rotator.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Host/CaseName.h"

#include <utility>
#include <vector>

namespace {

using namespace Vorlun::Systems;
using testtrig::EventProbe;

class AnimationRelaysTest : public testtrig::TriggerTest {};

// Answers "DestroyEvent" as the water volume does.
class Drain : public engine::Component {
public:
    int drained = 0;
    void DestroyEvent() { ++drained; }
    static void Reflect(engine::TypeBuilder<Drain>& type) { type.Method("DestroyEvent", &Drain::DestroyEvent); }
};

// ---- AnimationPlayEvent

TEST_F(AnimationRelaysTest, PlayEventPlaysOnceWithItsWrapModeThenDestroysItsObject) {
    auto* door = Spawn("Door");
    engine::Animation* animation = Animated(*door, "Open", 0.5f);
    auto* player = door->AddComponent<AnimationPlayEvent>();
    player->m_animation = animation;
    player->animationName = "Open";
    player->wrapMode = AnimationPlayEvent::WrapModes::ClampForever;
    Step();
    player->PlayAnimation();
    EXPECT_EQ(animation->GetState("Open")->wrapMode, engine::WrapMode::ClampForever);
    EXPECT_TRUE(player->isPlayed);
    // Stopping the clip first gives the next check its meaning: if the second call were not
    // refused, the clip would be running again.
    animation->Stop();
    player->PlayAnimation();
    EXPECT_FALSE(animation->isPlaying());

    // With destroyAfterPlay the object goes once the clip has ended.
    auto* hatch = Spawn("Hatch");
    engine::Animation* hatchAnimation = Animated(*hatch, "Open", 0.5f);
    auto* once = hatch->AddComponent<AnimationPlayEvent>();
    once->m_animation = hatchAnimation;
    once->animationName = "Open";
    once->destroyAfterPlay = true;
    Step();
    once->PlayAnimation();
    // The clip lasts 0.5 s: after 0.3 s the object must still be there, after 0.7 s it must be
    // gone.
    StepSeconds(0.3);
    EXPECT_NE(engine::Runtime::Get().Find("Hatch"), nullptr);
    StepSeconds(0.4);
    EXPECT_EQ(engine::Runtime::Get().Find("Hatch"), nullptr);
}

TEST_F(AnimationRelaysTest, PlayEventSendsTheDestroyMessageInstead) {
    if (!engine::TypeRegistry::Get().Of<Drain>()) engine::TypeRegistry::Get().Add<Drain>("AnimationRelaysDrain");
    auto* water = Spawn("Water");
    auto* drain = water->AddComponent<Drain>();
    auto* valve = Spawn("Valve");
    auto* relay = valve->AddComponent<AnimationPlayEvent>();
    relay->m_animation = Animated(*valve, "Turn", 0.2f);
    relay->animationName = "Turn";
    relay->destroyAfterPlay = true;
    relay->sendDestroyEvent = true;
    relay->destroyEventObj = water;
    Step();
    relay->PlayAnimation();
    StepSeconds(0.4);
    EXPECT_EQ(drain->drained, 1);
    // The message takes the place of the destruction, so the valve outlives its clip although
    // destroyAfterPlay is set.
    EXPECT_NE(engine::Runtime::Get().Find("Valve"), nullptr);
}

// ---- AnimationSoundEvents

TEST_F(AnimationRelaysTest, SoundEventsPlayByNameOnceEntriesOnlyTheFirstTime) {
    auto* model = Spawn("Model");
    auto* sounds = model->AddComponent<AnimationSoundEvents>();
    sounds->soundEvents.push_back({"Step", Clip("StepA"), AnimationSoundEvents::SoundMode::Default});
    sounds->soundEvents.push_back({"Step", Clip("Creak"), AnimationSoundEvents::SoundMode::Once});
    sounds->soundEvents.push_back({"Other", Clip("Bang"), AnimationSoundEvents::SoundMode::Default});
    Step();
    for (int i = 0; i < 3; ++i) sounds->EventPlaySound("Step");
    // Three calls: the Default entry plays three times and the Once entry only the first time, 3 +
    // 1 = 4.
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 4u);
    EXPECT_EQ(Played("Bang"), 0);
}

TEST_F(AnimationRelaysTest, SoundEventsUseTheObjectsOwnSourceWhenThereIsOne) {
    auto* model = Spawn("Model");
    // Held inactive so that the source is already there when the sounds component starts.
    model->SetActive(false);
    auto* source = model->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* sounds = model->AddComponent<AnimationSoundEvents>();
    sounds->soundVolume = 0.4f;
    sounds->soundEvents.push_back({"Step", Clip("StepA"), AnimationSoundEvents::SoundMode::Default});
    model->SetActive(true);
    Step();
    sounds->EventPlaySound("Step");
    EXPECT_EQ(source->clip->name(), "StepA");
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(engine::AudioSystem::CallsNamed("PlayClipAtPoint").empty());
}

// ---- AnimatedTiledTexture

TEST_F(AnimationRelaysTest, TiledTextureShowsTilesOneTwoThreeZeroAtTenFramesASecond) {
    auto* sheet = Spawn("Sparks");
    // The material must be on the renderer before the component wakes, because its tiling is read
    // back below without a single step.
    sheet->SetActive(false);
    auto* renderer = sheet->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    renderer->SetSharedMaterial(material);
    sheet->AddComponent<AnimatedTiledTexture>();
    sheet->SetActive(true);

    // A tile is half the sheet each way, so the default sheet has two columns and two rows.
    const engine::Vector2 scale = material->GetTextureScale(engine::Material::MainTexture);
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    // Offsets for tiles 1, 2, 3, 0, 1: x is (index % 2) * 0.5 and y is (index / 2) * 0.5, so tile
    // 3 sits at (0.5, 0.5). The first is expected before any time has passed, and the fifth shows
    // the wrap back to the start.
    const std::vector<std::pair<float, float>> tiles = {{0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vector2 offset = material->GetTextureOffset(engine::Material::MainTexture);
        EXPECT_FLOAT_EQ(offset.x, tiles[i].first);
        EXPECT_FLOAT_EQ(offset.y, tiles[i].second);
        StepSeconds(0.1);
    }
}

TEST_F(AnimationRelaysTest, TiledTextureWithoutColumnsLogsAndStaysStill) {
    auto* sheet = Spawn("Sparks");
    sheet->SetActive(false);
    auto* tiles = sheet->AddComponent<AnimatedTiledTexture>();
    tiles->columns = 0;
    sheet->SetActive(true);
    StepSeconds(0.3);
    EXPECT_EQ(tiles->index, 0);
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
}

// ---- Rotator

struct TurnCase {
    const char* name;
    Rotator::axis axis;
    bool inverse;
    // Where the forward vector (0, 0, 1) points after 90 degrees.
    engine::Vector3 forwardAfterQuarterTurn;
};

class RotatorTurns : public AnimationRelaysTest, public ::testing::WithParamInterface<TurnCase> {};

// 90 degrees a second for one second of real time, at time scale 0.
TEST_P(RotatorTurns, TurnsAboutItsOwnAxisOnRealTime) {
    auto* fan = Spawn("Fan");
    auto* rotator = fan->AddComponent<Rotator>();
    rotator->rotateAxis = GetParam().axis;
    rotator->rotateSpeed = 90;
    rotator->inverse = GetParam().inverse;
    // The time scale is global, so it is set back to 1 as soon as the turn is done, before the
    // checks.
    engine::Time::SetTimeScale(0);
    StepSeconds(1);
    engine::Time::SetTimeScale(1);
    const engine::Vector3 forward = fan->transform().forward();
    EXPECT_NEAR(forward.x, GetParam().forwardAfterQuarterTurn.x, 0.03f);
    EXPECT_NEAR(forward.y, GetParam().forwardAfterQuarterTurn.y, 0.03f);
    EXPECT_NEAR(forward.z, GetParam().forwardAfterQuarterTurn.z, 0.03f);
}

// Turning about Y takes forward to +X, or to -X when inverse, and turning about X takes it to -Y.
// Forward lies on the Z axis itself, so the last case expects it unchanged.
INSTANTIATE_TEST_SUITE_P(Axes, RotatorTurns,
                         ::testing::Values(TurnCase{"Y", Rotator::axis::Y, false, {1, 0, 0}},
                                           TurnCase{"YInverse", Rotator::axis::Y, true, {-1, 0, 0}},
                                           TurnCase{"X", Rotator::axis::X, false, {0, -1, 0}},
                                           TurnCase{"Z", Rotator::axis::Z, false, {0, 0, 1}}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
