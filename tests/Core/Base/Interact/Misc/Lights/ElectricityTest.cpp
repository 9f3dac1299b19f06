/*
 * Switches an Electricity component and reads the result from its flag and from the emission
 * colour and bulb of its indicator. The other tests follow the two ways in which a restore reaches
 * the power: the save handler writes the marked field directly, and a restored fuse box calls
 * SwitchElectricity through its event. Both must leave the power in the same state.
 */
#include "Core/Base/Interact/Misc/Lights/Electricity.h"

#include "Core/Base/Interact/Misc/Events/InteractWithItem.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Engine/UI/PersistentCall.h"
#include "tests/Core/Base/Interact/Misc/Lights/LightsFixture.h"

namespace {

using testlights::Electricity;
using Json = nlohmann::ordered_json;

class ElectricityTest : public testlights::LightsTest<testhost::EngineTest> {
protected:
    void SetUp() override {
        LightsTest::SetUp();
        NewScene();
    }
};

TEST_F(ElectricityTest, SwitchingShowsThePowerOnTheIndicator) {
    engine::GameObject* indicator = nullptr;
    // Power hands the indicator back through its second argument, so the test can inspect the
    // colour and the bulb.
    Electricity* power = Power(false, &indicator);
    power->SwitchElectricity(true);
    EXPECT_TRUE(power->isPoweredOn);
    EXPECT_EQ(Emission(indicator), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(Bulb(indicator)->enabled());
    power->SwitchElectricity(false);
    EXPECT_FALSE(power->isPoweredOn);
    // Off means opaque black: the alpha stays 1 and only the colour channels drop to 0.
    EXPECT_EQ(Emission(indicator), engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(Bulb(indicator)->enabled());
}

// The power's state is one marked field: the save game writes it and reads it back itself.
TEST_F(ElectricityTest, ThePowerIsSavedAsItsMarkedField) {
    Electricity* power = Power(true);
    const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(*power);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> marked;
    engine::TypeRegistry::Get().ForEachField(*power, [&](const engine::FieldInfo& f, void*) {
        if (f.saveable) marked.push_back(f.name);
    });
    // Compares the whole list, so marking a second field as saveable fails the test just as
    // unmarking this one does.
    EXPECT_EQ(marked, std::vector<std::string>{"isPoweredOn"});
    const engine::FieldInfo* field = info->FindField("isPoweredOn");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Vorlun::Systems::SaveGameHandler::GetAttributeKey(*field), "isPoweredOn");
    // The power was created on, so reading false afterwards proves that the write reached the
    // field.
    Vorlun::Systems::SaveGameHandler::SetValue(*power, *field, Json(false));
    EXPECT_FALSE(power->isPoweredOn);
    // Text is accepted for a bool field here, and "True" with a capital has to be read as true.
    Vorlun::Systems::SaveGameHandler::SetValue(*power, *field, Json("True"));
    EXPECT_TRUE(power->isPoweredOn);
}

// A restored fuse box fires its event again; the power it switches on is the same either way.
TEST_F(ElectricityTest, ARestoredFuseBoxSwitchesThePowerOnAgainAndTwiceDoesNoHarm) {
    engine::GameObject* indicator = nullptr;
    Electricity* power = Power(false, &indicator);
    auto* fuseBox = Spawn("FuseBox")->AddComponent<Vorlun::Systems::InteractWithItem>();
    // In Bool mode the call passes its stored boolArgument, so this fuse box asks for power on
    // rather than for a flip.
    engine::PersistentCall call(engine::Ref<engine::Component>(power), "SwitchElectricity", engine::PersistentCall::Mode::Bool);
    call.boolArgument = true;
    fuseBox->InteractEvent.persistentCalls.push_back(call);
    // Writes the field without going through SwitchElectricity. The fuse box then switches on
    // power that is already marked as on, and the indicator must still end up lit.
    Vorlun::Systems::SaveGameHandler::SetValue(*power, *engine::TypeRegistry::Get().OfComponent(*power)->FindField("isPoweredOn"), Json(true));
    fuseBox->OnLoad(Json{{"isInteracted", true}});
    fuseBox->OnLoad(Json{{"isInteracted", true}});
    EXPECT_TRUE(power->isPoweredOn);
    EXPECT_EQ(Emission(indicator), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(Bulb(indicator)->enabled());
}

}  // namespace
