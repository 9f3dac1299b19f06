/*
 * Checks a card reader from use to result: display text and colour, sounds, events and the saved
 * block. The fixture wires the reader to an inventory that knows the card and to listeners that
 * count events, and activates it only once its fields are set. Tests send it uses and read the
 * outcome straight afterwards. A denial wears off after two seconds, while a grant is final,
 * whether earned with a card or restored.
 */
#include "Core/Base/Interact/Misc/Locks/KeycardLock.h"

#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vorlun::Systems::KeycardLock;

// Unscoped, so the value converts to int by itself wherever a card ID is expected.
enum : int { Keycard = 11 };

// A reader for card 11 with its display, counted events and an inventory, started.
class KeycardLockTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{Keycard, Vorlun::Systems::ItemType::Normal, true}}), 8, 4);
        reader = Spawn("KeycardReader");
        // Inactive until its card, texts, sounds and listeners are in place, so the lock starts
        // with complete settings.
        reader->SetActive(false);
        engine::GameObject* displayObject = Spawn("ResultText", reader);
        display = displayObject->AddComponent<engine::TextMesh>();
        displayRenderer = displayObject->AddComponent<engine::MeshRenderer>();
        displayRenderer->SetSharedMaterial(engine::Material::Create("Display"));
        lock = reader->AddComponent<KeycardLock>();
        lock->keycardID = Keycard;
        lock->resultText = display;
        lock->NormalText = "INSERT CARD";
        lock->GrantedText = "GRANTED";
        lock->DeniedText = "DENIED";
        lock->accessGranted = engine::AudioClip::Create("keycard-granted", 0.5f);
        lock->accessDenied = engine::AudioClip::Create("keycard-denied", 0.5f);
        lock->OnAccessGranted.AddListener([this] { ++grants; });
        lock->OnAccessDenied.AddListener([this] { ++denials; });
        reader->SetActive(true);
        Step();
        // Forgets calls recorded during set-up, so each test counts sounds from zero.
        engine::AudioSystem::ClearCalls();
    }

    void Use() { reader->SendMessage("UseObject"); }
    engine::Color DisplayColor() const { return displayRenderer->material()->color(); }
    // Counts the recorded plays of one clip by name since the calls were last cleared, so granted
    // and denied sounds are told apart.
    static int Sounds(const std::string& clip) {
        int n = 0;
        for (const auto& call : engine::AudioSystem::CallsNamed("PlayClipAtPoint"))
            if (call.clip == clip) ++n;
        return n;
    }

    Vorlun::Systems::Inventory* inventory = nullptr;
    engine::GameObject* reader = nullptr;
    engine::TextMesh* display = nullptr;
    engine::MeshRenderer* displayRenderer = nullptr;
    KeycardLock* lock = nullptr;
    int grants = 0;
    int denials = 0;
};

TEST_F(KeycardLockTest, ItStartsWithTheNormalText) {
    EXPECT_EQ(display->text, "INSERT CARD");
    EXPECT_EQ(DisplayColor(), engine::Color::White());
}

TEST_F(KeycardLockTest, WithoutTheCardItDeniesForTwoSecondsAndIgnoresUsesMeanwhile) {
    Use();
    EXPECT_EQ(display->text, "DENIED");
    EXPECT_EQ(DisplayColor(), engine::Color::Red());
    EXPECT_EQ(denials, 1);
    EXPECT_EQ(Sounds("keycard-denied"), 1);
    EXPECT_TRUE(lock->denied);

    StepSeconds(1);
    // With the card now carried, only the running denial can be the reason why the next use does
    // nothing.
    testinv::Give(*inventory, Keycard, 1);
    Use();  // inert while the denial shows, even with the card now
    EXPECT_EQ(denials, 1);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(Sounds("keycard-denied"), 1);

    // Together with the first second this makes 2.1 s, just past the two-second denial.
    StepSeconds(1.1);
    EXPECT_EQ(display->text, "INSERT CARD");
    EXPECT_EQ(DisplayColor(), engine::Color::White());
    EXPECT_FALSE(lock->denied);
    // The card given during the denial is accepted now, so the ignored use left no lasting effect.
    Use();
    EXPECT_EQ(grants, 1);
}

struct CardCase {
    const char* name;
    bool removeCard;
    // How many of the two cards given are still carried after two uses of the reader.
    int cardsLeft;
};

class KeycardLockGrantTest : public KeycardLockTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(KeycardLockGrantTest, WithTheCardItGrantsForGood) {
    lock->removeCard = GetParam().removeCard;
    // Two cards tell taking one from taking all of them: with removeCard, 2 becomes 1 and not 0.
    testinv::Give(*inventory, Keycard, 2);
    Use();
    EXPECT_EQ(display->text, "GRANTED");
    EXPECT_EQ(DisplayColor(), engine::Color::Green());
    EXPECT_EQ(Sounds("keycard-granted"), 1);
    EXPECT_TRUE(lock->granted);
    // Longer than a denial lasts, so a grant that was reset in the same way would show the normal
    // text again by now.
    StepSeconds(3);
    // Must have no effect: a second grant would raise the event count and, with removeCard, take
    // the last card.
    Use();
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(denials, 0);
    EXPECT_EQ(display->text, "GRANTED");
    EXPECT_EQ(testinv::Carried(*inventory, Keycard), GetParam().cardsLeft);
}

INSTANTIATE_TEST_SUITE_P(Cards, KeycardLockGrantTest,
                         ::testing::Values(CardCase{"card kept", false, 2}, CardCase{"one card taken", true, 1}),
                         [](const ::testing::TestParamInfo<CardCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs them unique, so the readable name with its spaces
                             // can't be returned directly.
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(KeycardLockTest, TheReaderTakesCardsAgainWhenShownAgainAfterBeingHiddenDuringADenial) {
    Use();
    StepSeconds(0.5);
    reader->SetActive(false);
    // Hidden after 0.5 s of the two-second denial and for longer than the rest of it, so the
    // reader must recover even though the denial was interrupted.
    StepSeconds(3);
    reader->SetActive(true);
    Step();
    EXPECT_EQ(display->text, "INSERT CARD");
    Use();
    // Still without a card, so a second denial is the proof that the reader reacts to uses again.
    EXPECT_EQ(denials, 2);
}

TEST_F(KeycardLockTest, ARestoredGrantShowsGrantedAndFiresItsEvent) {
    // No card is given in this test: the restore alone grants, and it raises the event and sets
    // the display before any step.
    lock->OnLoad(nlohmann::ordered_json{{"granted", true}});
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(lock->granted);
    EXPECT_EQ(display->text, "GRANTED");
    EXPECT_EQ(DisplayColor(), engine::Color::Green());
    Use();
    EXPECT_EQ(grants, 1);
    // The inventory holds no card, so a lock that looked for one before checking its grant would
    // deny here.
    EXPECT_EQ(denials, 0);
}

TEST_F(KeycardLockTest, TheGrantRoundTripsThroughItsBlock) {
    EXPECT_EQ(*lock->OnSave(), (nlohmann::ordered_json{{"granted", false}}));
    testinv::Give(*inventory, Keycard, 1);
    Use();
    const nlohmann::ordered_json block = *lock->OnSave();
    EXPECT_EQ(block, (nlohmann::ordered_json{{"granted", true}}));

    // This reader has no display, card ID or sounds and has not been stepped, so the restore must
    // work with none of them.
    auto* other = Spawn("OtherReader")->AddComponent<KeycardLock>();
    other->OnLoad(block);
    EXPECT_TRUE(other->granted);
    EXPECT_EQ(*other->OnSave(), block);
}

struct CardBlock {
    const char* name;
    nlohmann::ordered_json token;
};

class KeycardLockBadBlockTest : public KeycardLockTest, public ::testing::WithParamInterface<CardBlock> {};

TEST_P(KeycardLockBadBlockTest, IsLoggedAndChangesNothing) {
    // The set-up state is not granted, so any fallback to true would show in the checks below.
    lock->OnLoad(GetParam().token);
    EXPECT_TRUE(logs.Contains("has no readable \"granted\""));
    EXPECT_FALSE(lock->granted);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(display->text, "INSERT CARD");
}

// The number 0 is not accepted as false: it is logged like a missing key. The null token has no
// keys to look up at all.
INSTANTIATE_TEST_SUITE_P(Blocks, KeycardLockBadBlockTest,
                         ::testing::Values(CardBlock{"missing key", nlohmann::ordered_json::object()},
                                           CardBlock{"number value", {{"granted", 0}}},
                                           CardBlock{"null", nullptr}),
                         [](const ::testing::TestParamInfo<CardBlock>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
