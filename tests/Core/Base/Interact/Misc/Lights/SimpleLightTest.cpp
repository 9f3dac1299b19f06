/*
 * Checks that passive lights follow their power source and that the glass emission goes dark and
 * bright with the bulb. Passive attaches and wires a light on a still inactive lamp object. The
 * test then activates it, steps, switches the power and steps again to see the change.
 */
#include "Core/Base/Interact/Misc/Lights/SimpleLight.h"

#include "tests/Core/Base/Interact/Misc/Lights/LightsFixture.h"

namespace {

using testlights::Electricity;
using testlights::SimpleLight;

class SimpleLightTest : public testlights::LightsTest<testhost::EngineTest> {
protected:
    void SetUp() override {
        LightsTest::SetUp();
        // The scene has to be open before a test spawns its objects.
        NewScene();
    }
    // Call it before activating the object, so the light finds its type, bulb and power already
    // set. A null power means no source to follow, and such a light stays lit.
    SimpleLight* Passive(engine::GameObject* o, SimpleLight::LightType type, Electricity* power) {
        auto* light = o->AddComponent<SimpleLight>();
        light->lightType = type;
        light->lightObj = Bulb(o);
        light->electricity = power;
        return light;
    }
};

TEST_F(SimpleLightTest, AStaticLightFollowsItsPowerAndItsGlassMirrorsIt) {
    Electricity* power = Power(false);
    // The bulb is lit although the power is off, so finding it dark after the first step shows
    // that the light applied the power state.
    engine::GameObject* ceiling = Fixture("CeilingLight", true);
    Passive(ceiling, SimpleLight::LightType::Static, power);
    engine::GameObject* always = Fixture("ExitSign", true);
    Passive(always, SimpleLight::LightType::Static, nullptr);
    ceiling->SetActive(true);
    always->SetActive(true);
    Step();
    EXPECT_FALSE(Bulb(ceiling)->enabled());
    EXPECT_EQ(Emission(ceiling), engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(Bulb(always)->enabled());
    EXPECT_EQ(Emission(always), engine::Color(1, 1, 1, 1));
    power->SwitchElectricity(true);
    Step();
    EXPECT_TRUE(Bulb(ceiling)->enabled());
    EXPECT_EQ(Emission(ceiling), engine::Color(1, 1, 1, 1));
}

// The flicker clip loops, so it never ends by itself: the power must still be followed.
TEST_F(SimpleLightTest, ALoopingFlickerGoesDarkWithThePowerAndRestartsWhenItComesBack) {
    Electricity* power = Power(true);
    engine::GameObject* flickering = Fixture("FlickerLight", true);
    engine::Animation* flicker = Flicker(flickering);
    Passive(flickering, SimpleLight::LightType::Flickering, power);
    flickering->SetActive(true);
    Step();
    EXPECT_TRUE(flicker->isPlaying());
    EXPECT_TRUE(Bulb(flickering)->enabled());
    // The clip lasts 0.5 s, so 1.2 s lands in its third pass.
    StepSeconds(1.2);  // past two loops
    power->SwitchElectricity(false);
    Step();
    EXPECT_FALSE(flicker->isPlaying());
    EXPECT_FALSE(Bulb(flickering)->enabled());
    EXPECT_EQ(Emission(flickering), engine::Color(0, 0, 0, 1));
    // Two more clip lengths without power, to show that nothing relights the bulb later.
    StepSeconds(1);
    EXPECT_FALSE(Bulb(flickering)->enabled());
    power->SwitchElectricity(true);
    Step();
    EXPECT_TRUE(flicker->isPlaying());
    EXPECT_TRUE(Bulb(flickering)->enabled());
}

TEST_F(SimpleLightTest, AFlickerFindsItsAnimationOnItsLightOrLogsWithoutOne) {
    engine::GameObject* holder = Fixture("Holder", true);
    // The player sits on the bulb and not on the lamp object, so the light has to look there to
    // find it.
    engine::Animation* onBulb = Flicker(&Bulb(holder)->gameObject());
    SimpleLight* found = Passive(holder, SimpleLight::LightType::Flickering, nullptr);
    engine::GameObject* bare = Fixture("Bare", true);
    Passive(bare, SimpleLight::LightType::Flickering, nullptr);
    holder->SetActive(true);
    bare->SetActive(true);
    Step();
    EXPECT_EQ(found->anim.Get(), onBulb);
    EXPECT_TRUE(logs.Contains("[SimpleLight] Bare Could not find Animation Script!"));
    EXPECT_TRUE(Bulb(bare)->enabled());  // without a clip it simply stays lit
}

}  // namespace
