/*
 * Checks how the office's video deck and television are set up, then presses their buttons and
 * watches the flags and prompts change. The deck and the set are looked up once per test, after
 * the scene has loaded and run three frames, and are shared through the fixture's two pointers.
 * The first two tests read authored data, and the last sends button messages and steps a frame
 * before looking at the result.
 */
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/Misc/VCR/VCRPlayer.h"
#include "Core/Base/Interact/Misc/VCR/VCRTV.h"
#include "Core/Base/Interact/UIObjectInfo.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Rendering/VideoClip.h"
#include "Engine/Rendering/VideoPlayer.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vorlun::Systems::VCRPlayer;
using Vorlun::Systems::VCRTV;

class BundledOfficeVCRTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("OfficeScene"));
        Step(3);
        auto* deck = engine::Runtime::Get().Find("VCRPlayer");
        auto* set = engine::Runtime::Get().Find("VCRTV");
        ASSERT_TRUE(deck && set);
        vcr = deck->GetComponent<VCRPlayer>();
        tv = set->GetComponent<VCRTV>();
        ASSERT_TRUE(vcr && tv);
    }
    static void Use(const std::string& path) {
        engine::GameObject* button = engine::Runtime::Get().Find(path);
        ASSERT_TRUE(button) << path;
        button->SendMessage("UseObject");
    }
    // Both pointers are borrowed from the loaded scene and must not be used after it is replaced.
    VCRPlayer* vcr = nullptr;
    VCRTV* tv = nullptr;
};

TEST_F(BundledOfficeVCRTest, TheSecurityRoomPlayerKnowsTheLobbyTape) {
    EXPECT_EQ(vcr->transform().position(), engine::Vector3(8, 1, 23.5f));
    EXPECT_EQ(tv->transform().position(), engine::Vector3(9.5f, 1.2f, 23.7f));
    EXPECT_EQ(vcr->InvVideoTapeID, 12);
    // Has to be a fatal check, because the next line takes the first tape without looking at the
    // size again.
    ASSERT_EQ(vcr->VideoTapes.size(), 1u);
    const auto& tape = vcr->VideoTapes[0];
    EXPECT_EQ(tape.ItemTag, "tape-security");
    ASSERT_TRUE(tape.Clip);
    EXPECT_DOUBLE_EQ(tape.Clip->length, 30.0);
    EXPECT_EQ(tape.Clip->assetPath(), "Video/security_tape");

    // The lobby's tape item carries that tag, and its label path names a texture.
    auto* lobbyTape = engine::Runtime::Get().Find("VHSTape");
    ASSERT_TRUE(lobbyTape);
    auto* item = lobbyTape->GetComponent<Vorlun::Systems::InteractiveItem>();
    ASSERT_TRUE(item && item->itemData);
    EXPECT_EQ(item->inventoryID, 12);
    // The deck's tape entry and the lobby's item are authored separately and meet through equal
    // values: inventory number 12 on both sides and this tag. Changing one side alone breaks the
    // match.
    EXPECT_EQ(item->itemData->Get<std::string>("Tag"), tape.ItemTag);
    EXPECT_TRUE(engine::Assets::Load<engine::Texture>(item->itemData->Get<std::string>("Path")));
    EXPECT_TRUE(vcr->VideoTapeObj.IsValid());
    EXPECT_EQ(vcr->VideoTapeObj->inventoryID, 12);
}

TEST_F(BundledOfficeVCRTest, TheSetHasItsSixPicturesNamedForTheScreenLine) {
    const std::vector<std::pair<std::shared_ptr<engine::Texture>, std::string>> pictures = {
        {tv->NoInput, "NoInput"}, {tv->InsertTape, "InsertTape"}, {tv->ZeroZero, "ZeroZero"},
        {tv->Paused, "Paused"},   {tv->Stop, "Stop"},             {tv->Rewind, "Rewind"}};
    for (const auto& [texture, name] : pictures) {
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->name(), name);
    }
    EXPECT_TRUE(tv->isOn);
    EXPECT_TRUE(tv->videoPlayer.IsValid());
    // The video and the set's other sounds need two different audio sources, so one shared by both
    // fields fails here.
    EXPECT_NE(tv->videoAudio.Get(), tv->soundsAudio.Get());
}

TEST_F(BundledOfficeVCRTest, TheButtonsDriveThePlayerAndThePlayPromptFollowsIt) {
    // Pressing insert while the deck is off must not switch it on. The power button does that
    // next.
    Use("VCRPlayer/VcrInsert");
    Step();
    EXPECT_FALSE(vcr->isOn);
    Use("VCRPlayer/VcrPower");
    Step();
    EXPECT_TRUE(vcr->isOn);
    EXPECT_EQ(vcr->StateText->text, "STAND BY");
    EXPECT_TRUE(vcr->StateText->gameObject().activeInHierarchy());
    auto* play = engine::Runtime::Get().Find("VCRPlayer/VcrPlay")->GetComponent<Vorlun::Systems::UIObjectInfo>();
    EXPECT_EQ(vcr->PlayStopRewindTrigger.Get(), play);
    EXPECT_EQ(play->UseText, "Play");
    // Sets the flag directly, as no tape has been inserted, to show that the prompt is refreshed
    // from it on the next frame.
    vcr->isPlaying = true;
    Step();
    EXPECT_EQ(play->UseText, "Stop");
    vcr->isPlaying = false;
    // The set starts switched on, so one press of its power button turns it off.
    Use("VCRTV/TvPower");
    Step();
    EXPECT_FALSE(tv->isOn);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
