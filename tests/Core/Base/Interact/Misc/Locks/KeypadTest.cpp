/*
 * Drives a keypad through its key objects and checks entry, result display, LED, sounds, events
 * and the saved block. Type and Press send use messages to the buttons, which pass their number on
 * to the keypad. Enter then compares the entry and shows a result for one second, during which the
 * keys are off. Once access is granted the keys stay inert for good, whether the grant came from
 * the code, SetAccessGranted or a restored block.
 */
#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/KeypadButton.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Vorlun::Systems::Keypad;
using Vorlun::Systems::KeypadButton;

// A keypad for 4711 with its display, LED, twelve keys and counted events, started.
class KeypadTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = Spawn("Keypad");
        keypad = root->AddComponent<Keypad>();
        // Also sets the entry length: four digits, so a fifth key press is ignored.
        keypad->AccessCode = 4711;
        engine::GameObject* displayObject = Spawn("AccessCodeText", root);
        display = displayObject->AddComponent<engine::TextMesh>();
        displayRenderer = displayObject->AddComponent<engine::MeshRenderer>();
        displayRenderer->SetSharedMaterial(engine::Material::Create("Display"));
        keypad->AccessCodeText = display;
        led = Spawn("Led", root)->AddComponent<engine::MeshRenderer>();
        // Kept in the fixture so tests can show that the LED was never switched.
        off = engine::Material::Create("LedOff");
        led->SetSharedMaterial(off);
        keypad->keypadRenderer = led;
        keypad->LedGreenOn = green = engine::Material::Create("LedGreen");
        keypad->LedRedOn = red = engine::Material::Create("LedRed");
        keypad->enterCode = engine::AudioClip::Create("keypad-click", 0.1f);
        keypad->accessGranted = engine::AudioClip::Create("keypad-granted", 0.5f);
        keypad->accessDenied = engine::AudioClip::Create("keypad-denied", 0.5f);
        keypad->OnAccessGranted.AddListener([this] { ++grants; });
        keypad->OnAccessDenied.AddListener([this] { ++denials; });
        // The bound is inclusive because EnterKey is itself a key, and the highest number. The
        // buttons are spawned below the keypad and get no pointer to it.
        for (int n = 0; n <= Keypad::EnterKey; ++n) {
            keys[n] = Spawn("Key" + std::to_string(n), root);
            keys[n]->AddComponent<KeypadButton>()->number = n;
        }
        // The keypad is active from the beginning, so all its fields must be set before this first
        // step starts it.
        Step();
        engine::AudioSystem::ClearCalls();
    }

    void Press(int number) { keys[number]->SendMessage("UseObject"); }
    // Takes digits only: '7' - '0' gives key 7, while other characters would index the wrong key
    // or leave the array.
    void Type(const std::string& digits) {
        for (char c : digits) Press(c - '0');
    }
    static int Sounds(const std::string& clip) {
        int n = 0;
        for (const auto& call : engine::AudioSystem::CallsNamed("PlayClipAtPoint"))
            if (call.clip == clip) ++n;
        return n;
    }
    engine::Color DisplayColor() const { return displayRenderer->material()->color(); }

    engine::GameObject* root = nullptr;
    Keypad* keypad = nullptr;
    engine::TextMesh* display = nullptr;
    engine::MeshRenderer* displayRenderer = nullptr;
    engine::MeshRenderer* led = nullptr;
    std::shared_ptr<engine::Material> off, green, red;
    engine::GameObject* keys[Keypad::EnterKey + 1] = {};
    int grants = 0;
    int denials = 0;
};

TEST_F(KeypadTest, TheEntryStopsAtTheCodeLengthWithoutAClickAndDeleteTakesOneDigit) {
    Type("47119");
    EXPECT_EQ(keypad->numberInsert, "4711");
    // Five presses but four clicks, as the refused 9 is silent. Delete clicks too, which makes the
    // fifth.
    EXPECT_EQ(Sounds("keypad-click"), 4);
    Press(Keypad::DeleteKey);
    EXPECT_EQ(keypad->numberInsert, "471");
    EXPECT_EQ(Sounds("keypad-click"), 5);
    // The entry changes at once, but the display is checked after a step has refreshed it.
    Step();
    EXPECT_EQ(display->text, "471");
    EXPECT_EQ(DisplayColor(), engine::Color::White());
}

TEST_F(KeypadTest, EnterAndDeleteOnAnEmptyEntryDoNothing) {
    Press(Keypad::EnterKey);
    Press(Keypad::DeleteKey);
    // Checks for no sound of any kind, so neither a click nor a denial was played.
    EXPECT_TRUE(engine::AudioSystem::calls().empty());
    EXPECT_EQ(grants + denials, 0);
    EXPECT_TRUE(keypad->enableInsert);
    EXPECT_EQ(led->sharedMaterial(), off);
}

TEST_F(KeypadTest, AWrongCodeShowsDeniedInRedForOneSecondAndTheLedStaysRedUntilTheNextResult) {
    Type("4712");
    Press(Keypad::EnterKey);
    EXPECT_EQ(display->text, "DENIED");
    EXPECT_EQ(DisplayColor(), engine::Color::Red());
    EXPECT_EQ(led->sharedMaterial(), red);
    EXPECT_EQ(denials, 1);
    EXPECT_EQ(Sounds("keypad-denied"), 1);
    // The entry is emptied along with the result, so the next code starts from nothing.
    EXPECT_EQ(keypad->numberInsert, "");
    Press(4);  // the keys are off while the result shows
    EXPECT_EQ(keypad->numberInsert, "");

    StepSeconds(0.9);
    EXPECT_EQ(display->text, "DENIED");
    // 0.9 s and 0.2 s make 1.1 s, which brackets the one-second result between the two checks.
    StepSeconds(0.2);
    EXPECT_EQ(display->text, "");
    EXPECT_EQ(DisplayColor(), engine::Color::White());
    // Only the display goes back to normal, while the LED keeps the last result.
    EXPECT_EQ(led->sharedMaterial(), red);

    // That these digits are accepted also shows that the keys came back on after the denial.
    Type("4711");
    Press(Keypad::EnterKey);
    EXPECT_EQ(led->sharedMaterial(), green);
}

TEST_F(KeypadTest, TheRightCodeGrantsOnceAndLaterPressesDoNothing) {
    Type("4711");
    Press(Keypad::EnterKey);
    EXPECT_EQ(display->text, "GRANTED");
    EXPECT_EQ(DisplayColor(), engine::Color::Green());
    EXPECT_EQ(led->sharedMaterial(), green);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Sounds("keypad-granted"), 1);
    EXPECT_TRUE(keypad->m_accessGranted);

    // Past the one second of the result, so the presses below are refused because of the grant and
    // not because a result is showing.
    StepSeconds(1.5);
    engine::AudioSystem::ClearCalls();
    Type("4711");
    Press(Keypad::EnterKey);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(keypad->numberInsert, "");
    // Not even a click is played for the refused keys.
    EXPECT_TRUE(engine::AudioSystem::calls().empty());
    EXPECT_EQ(display->text, "");
}

TEST_F(KeypadTest, SetAccessGrantedOpensSilentlyWithoutTheEvent) {
    // A half-typed entry, so that its clearing can be seen.
    Type("47");
    keypad->SetAccessGranted();
    EXPECT_EQ(led->sharedMaterial(), green);
    EXPECT_FALSE(keypad->enableInsert);
    EXPECT_EQ(keypad->numberInsert, "");
    EXPECT_TRUE(keypad->m_accessGranted);
    // Unlike a typed code, this way in raises no event, so listeners are not told.
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(Sounds("keypad-granted"), 0);
}

TEST_F(KeypadTest, KeysTakeInputAgainWhenTheKeypadIsShownAgainAfterBeingHiddenDuringAResult) {
    Type("1234");
    Press(Keypad::EnterKey);
    StepSeconds(0.5);
    root->SetActive(false);
    // Hidden halfway through the one-second result and kept hidden past its end. Without a
    // recovery on being shown again, the keys would stay off.
    StepSeconds(1.0);
    root->SetActive(true);
    Step();
    Type("47");
    EXPECT_EQ(keypad->numberInsert, "47");
}

TEST_F(KeypadTest, ARestoredGrantFiresNoEventShowsGrantedForAFrameAndLeavesTheKeysInert) {
    // Unlike the card reader, the keypad does not raise its event on a restore.
    keypad->OnLoad(nlohmann::ordered_json{{"accessGranted", true}});
    EXPECT_EQ(grants, 0);
    EXPECT_TRUE(keypad->m_accessGranted);
    EXPECT_EQ(led->sharedMaterial(), green);
    EXPECT_EQ(display->text, "GRANTED");
    EXPECT_EQ(DisplayColor(), engine::Color::Green());
    // One step clears the text here, where a typed code keeps it for a second.
    Step();
    EXPECT_EQ(display->text, "");
    EXPECT_EQ(DisplayColor(), engine::Color::White());
    Type("4711");
    Press(Keypad::EnterKey);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(keypad->numberInsert, "");
}

TEST_F(KeypadTest, TheGrantRoundTripsThroughItsBlock) {
    EXPECT_EQ(*keypad->OnSave(), (nlohmann::ordered_json{{"accessGranted", false}}));
    Type("4711");
    Press(Keypad::EnterKey);
    const nlohmann::ordered_json block = *keypad->OnSave();
    EXPECT_EQ(block, (nlohmann::ordered_json{{"accessGranted", true}}));

    engine::GameObject* other = Spawn("OtherKeypad");
    auto* restored = other->AddComponent<Keypad>();
    // Starts the second keypad before the load. It has no display, renderer or LED materials, and
    // the restore must cope with that.
    Step();
    restored->OnLoad(block);
    EXPECT_TRUE(restored->m_accessGranted);
    EXPECT_EQ(*restored->OnSave(), block);
}

TEST_F(KeypadTest, StartNamesAMissingRendererAndMissingLedMaterials) {
    // Only the green material is set, so one missing material is enough for the LED message.
    Spawn("Bare")->AddComponent<Keypad>()->LedGreenOn = green;
    Step();
    // The fixture's own keypad is fully wired, so the single message comes from the bare one.
    EXPECT_EQ(logs.Count("Please assign the Keypad Renderer!"), 1);
    EXPECT_EQ(logs.Count("Please assign the Led Materials!"), 1);
}

struct BadBlock {
    const char* name;
    nlohmann::ordered_json token;
};

class KeypadBadBlockTest : public KeypadTest, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(KeypadBadBlockTest, IsLoggedAndChangesNothing) {
    keypad->OnLoad(GetParam().token);
    EXPECT_TRUE(logs.Contains("has no readable \"accessGranted\""));
    EXPECT_FALSE(keypad->m_accessGranted);
    EXPECT_EQ(led->sharedMaterial(), off);
    // The keys must still take input, since a bad block that was half applied could have left them
    // off.
    Type("47");
    EXPECT_EQ(keypad->numberInsert, "47");
}

// Neither the text "true" nor the number 1 is converted to a flag. The array does hold a real
// boolean, but not under the key, so it is refused too.
INSTANTIATE_TEST_SUITE_P(Blocks, KeypadBadBlockTest,
                         ::testing::Values(BadBlock{"missing key", nlohmann::ordered_json::object()},
                                           BadBlock{"text value", {{"accessGranted", "true"}}},
                                           BadBlock{"number value", {{"accessGranted", 1}}},
                                           BadBlock{"not an object", nlohmann::ordered_json::array({true})}),
                         [](const ::testing::TestParamInfo<BadBlock>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
