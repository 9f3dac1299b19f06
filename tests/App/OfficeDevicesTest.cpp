/*
 * Plays OfficeScene and checks its powered devices and fixtures in three states: freshly loaded,
 * after a few hand-written save blocks, and after a full save and reload. Both restoring tests
 * walk the scene handler's constantSaveables list in order and give each component its block,
 * whole through OnLoad or field by field through the type registry. Frames are stepped after the
 * blocks are applied, so the expectations see what the scene makes of the restored values.
 */
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Interact/Misc/CCTV.h"
#include "Core/Base/Interact/Misc/Events/InteractWithItem.h"
#include "Core/Base/Interact/Misc/Lights/Electricity.h"
#include "Core/Base/Interact/Misc/Lights/InteractiveLight.h"
#include "Core/Base/Interact/Misc/Lights/SimpleLight.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"
#include "Core/Base/Interact/Misc/Radio.h"
#include "Core/Base/Interact/Misc/VCR/VCRPlayer.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/UI/Objective/ObjectiveEvent.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Light.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace Vorlun::Systems;
using Json = nlohmann::ordered_json;

// Fixture for the office: Load brings the scene up, On fetches a component by object name, and
// Restore feeds chosen blocks to the saveables.
class OfficeDevicesTest : public testhost::EngineTest {
protected:
    using Component = engine::Component;

    // Returns a bool because fatal assertions need a void function; callers wrap it in ASSERT_TRUE
    // to stop on a failed load. The three frames let the scene start before anything is checked or
    // restored.
    bool Load() {
        std::string error;
        EXPECT_TRUE(testhost::UseBundledSceneList(error)) << error;
        if (!engine::Runtime::Get().LoadSceneNow("OfficeScene")) return false;
        Step(3);
        return true;
    }
    template <typename T>
    static T* On(const char* name) {
        // Gives null both for a missing object and for one without a T. The name may also be a
        // path to a child, as in DeskLamp/Bulb.
        engine::GameObject* o = engine::Runtime::Get().Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Applies the blocks as the save game does, in the order of the scene's fixed list.
    static void Restore(const SaveGameHandler& save, const std::function<std::optional<Json>(const Component&)>& block) {
        // The list's order decides who is restored first, not the order of the tests inside the
        // callback.
        for (const SaveableDataPair& pair : save.constantSaveables) {
            engine::Component* c = pair.Instance.Get();
            if (!c) continue;
            const std::optional<Json> value = block(*c);
            // No value means the component keeps the state the loaded scene gave it.
            if (!value) continue;
            if (pair.BlockType == SaveableDataPair::DataBlockType::ISaveable) {
                dynamic_cast<ISaveable*>(c)->OnLoad(*value);
                continue;
            }
            // Other components have only their listed fields set. A name is passed over when the
            // type has no such field or the block has no such key, so a block may be partial.
            const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(*c);
            for (const std::string& name : pair.FieldData)
                if (const engine::FieldInfo* f = info->FindField(name); f && value->contains(name))
                    SaveGameHandler::SetValue(*c, *f, (*value)[name]);
        }
    }
};

TEST_F(OfficeDevicesTest, TheDevicesStartDarkAndSilent) {
    ASSERT_TRUE(Load());
    EXPECT_FALSE(On<Electricity>("MainPower")->isPoweredOn);
    EXPECT_FALSE(On<Radio>("Radio")->isOn);
    EXPECT_FALSE(On<CCTV>("CCTV")->isOn);
    EXPECT_FALSE(On<InteractiveLight>("DeskLamp")->isPoweredOn);
    // Looks at the engine lights themselves, not just at the power flag of the devices that drive
    // them.
    for (const char* light : {"CorridorLight", "CeilingLight1", "FlickerLight", "SecurityLight1"})
        EXPECT_FALSE(On<engine::Light>(light)->enabled()) << light;
    // Only errors tagged with one of these devices fail the test; other logged errors are let
    // through.
    for (const std::string& error : logs.Errors())
        for (const char* device : {"[Radio]", "[CCTV]", "[SimpleLight]", "[InteractiveLight]"})
            EXPECT_EQ(error.find(device), std::string::npos) << error;
}

// A save made after the fuse went in: the fuse box replays its event on restore. The objective
// it completes was restored as used first, so no second notice comes, and the monitor the
// player had switched off stays off.
TEST_F(OfficeDevicesTest, ARestoredFuseBoxPowersTheCorridorWithoutASecondObjectiveOrAMonitorToggle) {
    ASSERT_TRUE(Load());
    auto* save = engine::Runtime::Get().FindObjectOfType<SaveGameHandler>();
    auto* objectives = engine::Runtime::Get().FindObjectOfType<ObjectiveManager>();
    ASSERT_NE(save, nullptr);
    ASSERT_NE(objectives, nullptr);
    auto* fuseBox = On<InteractWithItem>("FuseBox");
    auto* objective = On<TriggerObjective>("FuseBoxObjective");
    auto* power = On<Electricity>("MainPower");
    auto* monitor = On<CCTV>("CCTV");
    ASSERT_TRUE(fuseBox && objective && power && monitor);
    // The power objective's event toggles this monitor, so a replayed event would turn it on here.
    bool powerEvent = false;
    // Guards the premise: without an event of this id in the scene, a monitor that stays off would
    // prove nothing.
    for (auto* e : engine::Runtime::Get().FindObjectsOfType<ObjectiveEvent>()) powerEvent |= e->EventID == "power-restored";
    ASSERT_TRUE(powerEvent);
    // Taken before the restore, so notices already on screen do not count as new ones.
    const int notices = objectives->PushObjectivesUI->childCount();

    // Components are told apart by address, so exactly these four get a block and the rest of the
    // list is left alone.
    Restore(*save, [&](const Component& c) -> std::optional<Json> {
        if (&c == fuseBox) return Json{{"isInteracted", true}};
        if (&c == objective) return Json{{"isTriggered", true}};
        if (&c == power) return Json{{"isPoweredOn", true}};
        if (&c == monitor) return Json{{"isOn", false}, {"channel", 1}};
        return std::nullopt;
    });
    // Gives the replayed event and the restored power frames to act in before the lights and
    // notices are read.
    Step(2);
    EXPECT_TRUE(power->isPoweredOn);
    EXPECT_TRUE(On<engine::Light>("CeilingLight1")->enabled());
    EXPECT_TRUE(On<engine::Light>("IndicatorLight")->enabled());
    EXPECT_EQ(objectives->PushObjectivesUI->childCount(), notices);
    // A touched objective would mean that the replay had counted towards it a second time.
    for (const auto& model : objectives->objectives) EXPECT_FALSE(model->isTouched) << model->identifier;
    EXPECT_FALSE(monitor->isOn);
    EXPECT_EQ(monitor->channel, 1);
}

// The office played a while, saved as the handler writes its blocks, read back from the text and
// restored into a fresh load of the scene: each fixture and device is as it was left, also after
// the scene's own start-up and delayed set-ups have run.
TEST_F(OfficeDevicesTest, TheOfficesFixturesAndDevicesComeBackFromASave) {
    ASSERT_TRUE(Load());
    // Sends the same message to doors, lamps, keys and buttons alike. The assertion inside leaves
    // only this lambda; it marks the test failed and names the path.
    const auto use = [](const char* path) {
        engine::GameObject* o = engine::Runtime::Get().Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->SendMessage("UseObject");
    };
    use("LobbyDoor");
    use("DeskLamp");
    use("Radio");
    On<Radio>("Radio")->ChangeChannel();
    // Types 4, 5, 1, 2 and then confirms with Enter. The grant asserted below depends on this
    // matching the scene's keypad code, so the two have to change together.
    for (const char* key : {"Keypad/Key4", "Keypad/Key5", "Keypad/Key1", "Keypad/Key2", "Keypad/KeyEnter"}) use(key);
    use("VCRPlayer/VcrPower");
    // Time for the door to swing before its angle is recorded.
    StepSeconds(3);
    // Copied out as plain values because the reload below replaces the components they come from.
    const float doorAngle = On<DynamicObject>("LobbyDoor")->Angle;
    const int channel = On<Radio>("Radio")->lastChannel;
    // These make sure that each device really left its starting state; otherwise the comparisons
    // after the reload could pass without any restore.
    ASSERT_TRUE(On<DynamicObject>("LobbyDoor")->isOpened);
    ASSERT_TRUE(On<Keypad>("Keypad")->m_accessGranted);
    ASSERT_TRUE(On<InteractiveLight>("DeskLamp")->isPoweredOn);
    ASSERT_TRUE(On<Radio>("Radio")->isOn);
    ASSERT_TRUE(On<VCRPlayer>("VCRPlayer")->isOn);

    auto* save = engine::Runtime::Get().FindObjectOfType<SaveGameHandler>();
    ASSERT_NE(save, nullptr);
    // Dumping to text and parsing it again puts the values through the written form, so one that
    // does not survive as text shows up.
    const Json written = Json::parse(SaveGameHandler::InitializeSaveables(save->constantSaveables, false).dump());

    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("OfficeScene"));
    // The handler has to be looked up again, as the earlier pointer belongs to the scene just
    // replaced.
    save = engine::Runtime::Get().FindObjectOfType<SaveGameHandler>();
    ASSERT_NE(save, nullptr);
    ASSERT_FALSE(On<DynamicObject>("LobbyDoor")->isOpened) << "a fresh scene";
    // No frame is stepped between the reload and this loop, so later start-up work meets the
    // restored values and must not overwrite them.
    for (const SaveableDataPair& block : save->constantSaveables) {
        engine::Component* c = block.Instance.Get();
        if (!c || !written.contains(block.BlockKey)) continue;
        const Json& value = written[block.BlockKey];
        if (block.BlockType == SaveableDataPair::DataBlockType::ISaveable) {
            dynamic_cast<ISaveable*>(c)->OnLoad(value);
            continue;
        }
        // Unlike Restore, which uses the field name as the key, this reads the key from
        // GetAttributeKey, since the blocks come from the handler's own writer.
        const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(*c);
        for (const std::string& name : block.FieldData)
            if (const engine::FieldInfo* f = info->FindField(name); f && value.contains(SaveGameHandler::GetAttributeKey(*f)))
                SaveGameHandler::SetValue(*c, *f, value[SaveGameHandler::GetAttributeKey(*f)]);
    }
    StepSeconds(2);
    EXPECT_TRUE(On<DynamicObject>("LobbyDoor")->isOpened);
    // Half a unit of slack, so the door need not land on exactly the recorded angle.
    EXPECT_NEAR(On<DynamicObject>("LobbyDoor")->Angle, doorAngle, 0.5f);
    EXPECT_TRUE(On<Keypad>("Keypad")->m_accessGranted);
    EXPECT_FALSE(On<DynamicObject>("SecurityDoor")->isLocked) << "the grant's unlock is saved with the door";
    EXPECT_TRUE(On<InteractiveLight>("DeskLamp")->isPoweredOn);
    // The flag alone is not enough: the bulb, a child object, has to be lit as well.
    EXPECT_TRUE(On<engine::Light>("DeskLamp/Bulb")->enabled());
    EXPECT_TRUE(On<Radio>("Radio")->isOn);
    EXPECT_EQ(On<Radio>("Radio")->lastChannel, channel);
    EXPECT_TRUE(On<VCRPlayer>("VCRPlayer")->isOn);
}

}  // namespace
