/*
 * Loads the office from the bundled scene list and works its keypad, card reader, padlock and
 * doors through the messages they answer to, then reads back texts, flags and active objectives.
 * The codes, item numbers, object paths and lock-to-door bindings come from the scene's data, so a
 * change there shows up here. SetUp fires the lobby's objective trigger before a test body runs,
 * and the tests then alternate between sending messages and stepping frames, because several
 * results appear only after some play time.
 */
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Interact/Misc/Locks/KeycardLock.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/KeypadButton.h"
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlock.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/ObjectiveModel.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Rendering/TextMesh.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vorlun::Systems::KeycardLock;
using Vorlun::Systems::Keypad;
using Vorlun::Systems::KeypadButton;
using Vorlun::Systems::NumberPadlock;
using Vorlun::Systems::ObjectiveManager;

// The office as the runner loads it, with the lobby's objectives given.
class BundledOfficeLocksTest : public testhost::EngineTest {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests may rely on a loaded
    // scene. The lobby's trigger has to fire before they start, since Objective searches the
    // active objectives alone.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("OfficeScene"));
        Step(3);
        engine::GameObject* lobby = Find("LobbyObjectives");
        ASSERT_NE(lobby, nullptr);
        lobby->GetComponent<Vorlun::Systems::TriggerObjective>()->OnTrigger();
    }
    static engine::GameObject* Find(const std::string& path) { return engine::Runtime::Get().Find(path); }
    // A missing object ends this helper only, not the calling test, which goes on to its next line
    // with the failure recorded.
    static void Use(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->SendMessage("UseObject");
    }
    // Returns a borrowed pointer that lasts as long as the manager keeps the model, or null when
    // no active objective has that number.
    static const Vorlun::Systems::ObjectiveModel* Objective(int id) {
        for (const auto& model : ObjectiveManager::Instance()->activeObjectives)
            if (model->identifier == id) return model.get();
        return nullptr;
    }
    // A missing object or text gives back a message with the path instead of an empty string,
    // because an empty string is a real result: the keypad's display is expected to be blank after
    // a denial.
    static std::string Text(const std::string& path) {
        engine::GameObject* object = Find(path);
        auto* text = object ? object->GetComponent<engine::TextMesh>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
};

TEST_F(BundledOfficeLocksTest, TheCorridorKeypadDeniesAWrongCodeAndGrants4512WithItsObjective) {
    auto* keypad = Find("Keypad")->GetComponent<Keypad>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->AccessCode, 4512);
    // These keys spell 123, not 4512. The right code is typed later on the same keypad, so the
    // denied digits must not linger in front of it.
    for (const char* key : {"Keypad/Key1", "Keypad/Key2", "Keypad/Key3", "Keypad/KeyEnter"}) Use(key);
    Step();
    EXPECT_EQ(Text("Keypad/AccessCodeText"), "DENIED");
    StepSeconds(1.1);
    EXPECT_EQ(Text("Keypad/AccessCodeText"), "");

    for (const char* key : {"Keypad/Key4", "Keypad/Key5", "Keypad/Key1", "Keypad/Key2", "Keypad/KeyEnter"}) Use(key);
    Step();
    EXPECT_EQ(Text("Keypad/AccessCodeText"), "GRANTED");
    EXPECT_TRUE(keypad->m_accessGranted);
    const Vorlun::Systems::ObjectiveModel* objective = Objective(1);
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->completion, 1) << "the grant counts towards the security-room objective";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Each key sits proud of the wall, so a look straight at it from the corridor meets the key first.
TEST_F(BundledOfficeLocksTest, EveryKeyIsWhatALookFromTheCorridorMeets) {
    engine::GameObject* pad = Find("Keypad");
    int keys = 0;
    for (KeypadButton* button : pad->GetComponentsInChildren<KeypadButton>()) {
        ++keys;
        engine::GameObject& key = button->gameObject();
        EXPECT_EQ(key.layer(), 8) << key.name();
        engine::Vector3 origin = key.transform().position();
        // The ray keeps the key's own x and y, starts at z 12.5 and runs 3 units along +z, so it
        // covers z 12.5 to 15.5. Triggers are ignored, so a trigger volume in front of the wall
        // does not count as a hit.
        origin.z = 12.5f;
        auto hit = engine::Physics::Raycast(origin, {0, 0, 1}, 3, engine::Physics::DefaultRaycastLayers,
                                            engine::QueryTriggerInteraction::Ignore);
        ASSERT_TRUE(hit) << key.name();
        EXPECT_EQ(hit->gameObject, &key) << key.name() << " is hidden by " << hit->gameObject->Path();
    }
    // Without this count the test would pass on a keypad with no keys, as the loop would check
    // nothing.
    EXPECT_EQ(keys, 12);
}

TEST_F(BundledOfficeLocksTest, TheCardReaderDeniesWithoutTheCardAndWithItGivesTheEnginesObjective) {
    ASSERT_NE(Find("KeycardReader")->GetComponent<KeycardLock>(), nullptr);
    EXPECT_EQ(Text("KeycardReader/KeycardText"), "INSERT CARD");
    Use("KeycardReader");
    // No frame is stepped between the use and this read, so the reader has to change its text
    // while it handles the message.
    EXPECT_EQ(Text("KeycardReader/KeycardText"), "DENIED");
    StepSeconds(2.1);
    EXPECT_EQ(Text("KeycardReader/KeycardText"), "INSERT CARD");

    Vorlun::Systems::Inventory::Instance()->AddItem(11, 1);
    Use("KeycardReader");
    EXPECT_EQ(Text("KeycardReader/KeycardText"), "GRANTED");
    EXPECT_NE(Objective(3), nullptr);
    EXPECT_EQ(Vorlun::Systems::Inventory::Instance()->GetItemAmount(11), 1) << "the reader keeps no card";
}

TEST_F(BundledOfficeLocksTest, TheLockerPadlockOpensAt739) {
    auto* padlock = Find("LockerPadlock")->GetComponent<NumberPadlock>();
    ASSERT_NE(padlock, nullptr);
    const int digits[] = {7, 3, 9};
    // Wheel0 is turned 7 times, Wheel1 3 times and Wheel2 9 times. That reads 739 only if the
    // wheels start at 0, go up by one per message and Wheel0 gives the hundreds.
    for (int wheel = 0; wheel < 3; ++wheel)
        for (int i = 0; i < digits[wheel]; ++i) Find("LockerPadlock/Wheel" + std::to_string(wheel))->SendMessage("Interact");
    EXPECT_EQ(padlock->CurrentCode, 739);
    StepSeconds(1.2);
    EXPECT_TRUE(padlock->isUnlocked);
}

// The keypad's grant reaches the security door through the scene's binding; until then a Use on
// the door opens nothing, after it the next Use does.
TEST_F(BundledOfficeLocksTest, TheKeypadsGrantUnlocksTheSecurityDoorAndTheNextUseOpensIt) {
    auto* door = Find("SecurityDoor")->GetComponent<Vorlun::Systems::DynamicObject>();
    ASSERT_NE(door, nullptr);
    // The second of play after this use gives a door that wrongly accepted it time to open before
    // the check.
    Use("SecurityDoor");
    StepSeconds(1);
    EXPECT_FALSE(door->isOpened) << "locked before the code";

    for (const char* key : {"Keypad/Key4", "Keypad/Key5", "Keypad/Key1", "Keypad/Key2", "Keypad/KeyEnter"}) Use(key);
    Step();
    EXPECT_EQ(Text("Keypad/AccessCodeText"), "GRANTED");
    EXPECT_FALSE(door->isLocked);
    // Drops the sounds recorded so far, so that the count below covers the opening alone.
    engine::AudioSystem::ClearCalls();
    Use("SecurityDoor");
    StepSeconds(1);
    EXPECT_TRUE(door->isOpened);
    int opens = 0;
    for (const auto& call : engine::AudioSystem::calls())
        if (call.clip == "door-open" && call.call != "Stop" && call.call != "Pause") ++opens;
    EXPECT_EQ(opens, 1);
}

TEST_F(BundledOfficeLocksTest, ThePadlocksUnlockEventUnlocksTheLocker) {
    auto* locker = Find("LockerDoor")->GetComponent<Vorlun::Systems::DynamicObject>();
    ASSERT_NE(locker, nullptr);
    // Without this precondition a locker that was never locked would pass the unlock check below.
    ASSERT_TRUE(locker->isLocked);
    const int digits[] = {7, 3, 9};
    for (int wheel = 0; wheel < 3; ++wheel)
        for (int i = 0; i < digits[wheel]; ++i) Find("LockerPadlock/Wheel" + std::to_string(wheel))->SendMessage("Interact");
    StepSeconds(3);
    EXPECT_FALSE(locker->isLocked);
    Use("LockerDoor");
    StepSeconds(1);
    EXPECT_TRUE(locker->isOpened);
}

}  // namespace
