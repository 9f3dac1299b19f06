/*
 * Exercises interactive lights, and a passive light that follows a wall switch, through use
 * messages, power changes and saved blocks. SetUp builds the lamps and the switch inactive, with
 * the main power off. A test adjusts fields or restores a block first, then calls Create, which
 * activates everything and runs one step. The assertions keep two states apart: isPoweredOn tells
 * whether the light is live now, while defaultPower is the switch position, which outlasts a power
 * cut.
 */
#include "Core/Base/Interact/Misc/Lights/InteractiveLight.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "tests/Core/Base/Interact/Misc/Lights/LightsFixture.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Host/CaseName.h"

namespace {

using testlights::Electricity;
using testlights::InteractiveLight;
using testlights::SimpleLight;
using Json = nlohmann::ordered_json;
using Interact = InteractiveLight::InteractType;

// A game scene (for the hint pop-up) with the main power, a desk lamp without power source, a
// lamp on the power, and a wall switch on the power with one passive light following it.
class InteractiveLightTest : public testlights::LightsTest<GameManagerTest> {
protected:
    void SetUp() override {
        LightsTest::SetUp();
        power = Power(false);
        deskObject = Fixture("DeskLamp", false);
        desk = deskObject->AddComponent<InteractiveLight>();
        // Only the desk lamp gets clips, so the sounds counted in its test can come from no other
        // light here.
        desk->SwitchOn = engine::AudioClip::Create("lamp-on", 0.1f);
        desk->SwitchOff = engine::AudioClip::Create("lamp-off", 0.1f);
        lampObject = Fixture("CeilingLamp", true);
        lamp = lampObject->AddComponent<InteractiveLight>();
        lamp->electricity = power;
        switchObject = Spawn("WallSwitch");
        // Fixture does this for the lamps, but the switch is spawned directly. It must be inactive
        // before AddComponent so that its type and power source are set by the time it is
        // activated.
        switchObject->SetActive(false);
        wallSwitch = switchObject->AddComponent<InteractiveLight>();
        wallSwitch->interactType = Interact::Switch;
        wallSwitch->electricity = power;
        followerObject = Fixture("RoomLight", false);
        follower = followerObject->AddComponent<SimpleLight>();
        follower->lightType = SimpleLight::LightType::SwitchControlled;
        follower->lightObj = Bulb(followerObject);
        follower->interactiveLight = wallSwitch;
    }
    // Must be called after all fields are set or blocks restored, because the objects first become
    // active here. The step then lets them settle against the state of the power.
    void Create() {
        for (engine::GameObject* o : {deskObject, lampObject, switchObject, followerObject}) o->SetActive(true);
        Step();
    }

    Electricity* power = nullptr;
    engine::GameObject* deskObject = nullptr;
    engine::GameObject* lampObject = nullptr;
    engine::GameObject* switchObject = nullptr;
    engine::GameObject* followerObject = nullptr;
    InteractiveLight* desk = nullptr;
    InteractiveLight* lamp = nullptr;
    InteractiveLight* wallSwitch = nullptr;
    SimpleLight* follower = nullptr;
};

TEST_F(InteractiveLightTest, ADeskLampSwitchesItsLightAndGlassWithASoundEachTime) {
    Create();
    EXPECT_FALSE(desk->isPoweredOn);
    deskObject->SendMessage("UseObject");
    Step();
    EXPECT_TRUE(desk->isPoweredOn);
    EXPECT_TRUE(desk->defaultPower);
    EXPECT_TRUE(Bulb(deskObject)->enabled());
    EXPECT_EQ(Emission(deskObject), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(deskObject->GetComponent<engine::MeshRenderer>()->material()->IsKeywordEnabled("_EMISSION"));
    deskObject->SendMessage("UseObject");
    Step();
    EXPECT_FALSE(Bulb(deskObject)->enabled());
    EXPECT_EQ(Emission(deskObject), engine::Color(0, 0, 0, 1));
    // One sound per use gives 2. A sound played on creation as well would make it 3.
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size(), 2u);
}

TEST_F(InteractiveLightTest, ALampOnAPowerSourceThatIsOffIsRefusedWithTheHint) {
    Create();
    EXPECT_FALSE(lamp->isPoweredOn);  // lit when created, but the power is off at start
    EXPECT_FALSE(Bulb(lampObject)->enabled());
    // Emptied so that the hint read below can only come from the uses that follow.
    hintText->SetText("");
    for (engine::GameObject* o : {lampObject, switchObject}) o->SendMessage("UseObject");
    Step();
    EXPECT_EQ(hintText->text(), "There is no power.");
    EXPECT_FALSE(lamp->isPoweredOn);
    EXPECT_TRUE(lamp->defaultPower);  // its own position, taken when it started lit
    // The switch was off before the refused use and the lamp's position was on, so a refusal flips
    // neither of them.
    EXPECT_FALSE(wallSwitch->defaultPower);
    EXPECT_FALSE(Bulb(lampObject)->enabled());
}

TEST_F(InteractiveLightTest, AWallSwitchThatWasOnStaysOnThroughAPowerCut) {
    Create();
    // The power has to be on before the use, or the use would be refused and the switch would stay
    // off.
    power->SwitchElectricity(true);
    switchObject->SendMessage("UseObject");
    Step();
    EXPECT_TRUE(Bulb(followerObject)->enabled());
    power->SwitchElectricity(false);
    Step();
    EXPECT_FALSE(wallSwitch->isPoweredOn);
    // The cut clears only the live state. The kept position is what relights the follower further
    // down, when the power returns without a second use.
    EXPECT_TRUE(wallSwitch->defaultPower);
    EXPECT_FALSE(Bulb(followerObject)->enabled());
    EXPECT_EQ(Emission(followerObject), engine::Color(0, 0, 0, 1));
    power->SwitchElectricity(true);
    Step();
    EXPECT_TRUE(wallSwitch->isPoweredOn);
    EXPECT_TRUE(Bulb(followerObject)->enabled());
    EXPECT_EQ(Emission(followerObject), engine::Color(1, 1, 1, 1));
}

TEST_F(InteractiveLightTest, ToNormalTypeSetsTheLightAndBothStates) {
    Create();
    // Starting from the other type makes the later check for Normal prove a change.
    desk->lightType = InteractiveLight::LightType::Animation;
    desk->ToNormalType(true);
    Step();
    EXPECT_EQ(desk->lightType, InteractiveLight::LightType::Normal);
    EXPECT_TRUE(desk->isPoweredOn);
    EXPECT_TRUE(desk->defaultPower);
    EXPECT_TRUE(Bulb(deskObject)->enabled());
}

TEST_F(InteractiveLightTest, TheBlockRoundTripsAndTheRestoreWinsOverTheStartDefaults) {
    Create();
    power->SwitchElectricity(true);
    switchObject->SendMessage("UseObject");
    // Cutting the power before saving gives a block whose two flags differ (false and true), so a
    // save or restore that swapped them would be noticed.
    power->SwitchElectricity(false);
    Step();
    const Json block = *wallSwitch->OnSave();
    EXPECT_EQ(block, (Json{{"isPoweredOn", false}, {"defaultPower", true}, {"lightType", 0}}));

    // A second switch restored before it is created or started keeps the switch's position,
    // which its start would otherwise take from the (cut) light state.
    engine::GameObject* other = Spawn("OtherSwitch");
    other->SetActive(false);
    auto* restored = other->AddComponent<InteractiveLight>();
    restored->interactType = Interact::Switch;
    restored->electricity = power;
    // Loaded while the object is inactive, so the start that follows in the Step must leave the
    // restored position alone.
    restored->OnLoad(block);
    other->SetActive(true);
    Step();
    EXPECT_TRUE(restored->defaultPower);
    EXPECT_FALSE(restored->isPoweredOn);
    // No use is sent to this switch. It can only come on because the restored position is applied
    // once the power is back.
    power->SwitchElectricity(true);
    Step();
    EXPECT_TRUE(restored->isPoweredOn);
}

TEST_F(InteractiveLightTest, ARestoredLampIsNotTakenFromItsLightWhenCreated) {
    // The bulb is off while the block says on, so a lamp that took its state from the bulb on
    // creation would end up off.
    deskObject->GetComponentInChildren<engine::Light>(true)->SetEnabled(false);
    desk->OnLoad(Json{{"isPoweredOn", true}, {"defaultPower", true}, {"lightType", 0}});
    Create();
    EXPECT_TRUE(desk->isPoweredOn);
    EXPECT_TRUE(Bulb(deskObject)->enabled());
}

TEST_F(InteractiveLightTest, APoweredAnimationLampPlaysItsClipOnRestoreAndStopsWhenThePowerGoes) {
    auto* clips = Flicker(lampObject);
    lamp->animationObj = clips;
    // The name must match the one under which Flicker adds its clip.
    lamp->animationName = "Flicker";
    power->SwitchElectricity(true);
    lamp->OnLoad(Json{{"isPoweredOn", true}, {"defaultPower", true}, {"lightType", 1}});
    EXPECT_EQ(lamp->lightType, InteractiveLight::LightType::Animation);
    Create();
    // Flicker turns automatic playing off, so a playing clip here was started by the lamp.
    EXPECT_TRUE(clips->IsPlaying("Flicker"));
    power->SwitchElectricity(false);
    Step();
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_FALSE(Bulb(lampObject)->enabled());
    power->SwitchElectricity(true);
    Step();
    // The lamp's position was kept through the cut, so the clip restarts without another use.
    EXPECT_TRUE(clips->isPlaying());
}

struct FaultCase {
    const char* name;
    // Passed to OnLoad as it is. The fields after it hold the state expected afterwards.
    Json block;
    bool isPoweredOn;
    bool defaultPower;
    // A plain int, matching the number stored in the block and compared through a cast.
    int lightType;
};

class InteractiveLightRestoreFault : public InteractiveLightTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InteractiveLightRestoreFault, RestoresTheRestAndLogsTheBadKey) {
    const FaultCase& c = GetParam();
    Create();
    // Drops whatever creation logged, so the count below covers the load alone.
    logs.Clear();
    desk->OnLoad(c.block);
    EXPECT_EQ(desk->isPoweredOn, c.isPoweredOn);
    EXPECT_EQ(desk->defaultPower, c.defaultPower);
    EXPECT_EQ(static_cast<int>(desk->lightType), c.lightType);
    // One error per faulty block, even for the bare number, where none of the three keys can be
    // read.
    EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
}

// An unread key leaves the desk lamp's value from before the load: false, false and 0. For
// {"isPoweredOn": 1}, the number is not taken as true, so that flag stays false while defaultPower
// becomes true and lightType becomes 1. Light type 2 is one past Animation, which is 1, and falls
// back to 0.
INSTANTIATE_TEST_SUITE_P(
    Blocks, InteractiveLightRestoreFault,
    ::testing::Values(FaultCase{"light type past the end", {{"isPoweredOn", true}, {"defaultPower", true}, {"lightType", 2}}, true, true, 0},
                      FaultCase{"light type as text", {{"isPoweredOn", true}, {"defaultPower", true}, {"lightType", "1"}}, true, true, 0},
                      FaultCase{"power as a number", {{"isPoweredOn", 1}, {"defaultPower", true}, {"lightType", 1}}, false, true, 1},
                      FaultCase{"switch position missing", {{"isPoweredOn", true}, {"lightType", 1}}, true, false, 1},
                      FaultCase{"no object", Json(3), false, false, 0}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
