/*
 * Builds a video player deck and its television inside the game manager's scene, with an inventory
 * that supplies tapes, and offers helpers that operate them and read back what they show. SetUp
 * creates the shared pictures, materials and clip before calling Build, because Build hands them
 * to the components. Load and PlayFor then carry the deck from switched off to a running video, in
 * that order. The reading helpers default to the main pair and accept another, so a restored copy
 * can be compared with the original.
 */
#pragma once

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/Misc/VCR/VCRPlayer.h"
#include "Core/Base/Interact/Misc/VCR/VCRTV.h"
#include "Core/Base/Interact/UIObjectInfo.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Rendering/VideoClip.h"
#include "Engine/Rendering/VideoPlayer.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testvcr {

using Vorlun::Systems::VCRPlayer;
using Vorlun::Systems::VCRTV;
using Json = nlohmann::ordered_json;

// The same id is used for the inventory's database entry, the tape the player accepts and the tape
// model in the deck; a mismatch would keep a picked tape from being recognised.
constexpr int TapeItem = 3;

// The game scene of the manager fixture with a four-slot inventory, a VHS player and its
// television, built as the security room has them. Frames are 1/64 s, so waits end on known
// frames.
class VCRTest : public GameManagerTest {
protected:
    // Build returns both halves this way and leaves the fixture's vcr and tv alone, so a second
    // pair can exist beside the main one.
    struct Pair {
        VCRPlayer* vcr = nullptr;
        VCRTV* tv = nullptr;
    };

    void SetUp() override {
        GameManagerTest::SetUp();
        // A power of two is exact in binary floating point, so adding up frame times brings no
        // rounding drift: 64 frames make exactly one second.
        frameDelta = 1.0f / 64.0f;
        auto* note = manager->popups.QuickMessagePrefab->GetComponent<Vorlun::UI::Notification>();
        // Messages() reads the text from this object, so the prefab needs it before the first
        // notification is made.
        note->Graphic = Spawn("Graphic", manager->popups.QuickMessagePrefab.Get());
        note->Graphic->AddComponent<engine::Text>();
        inventory = testinv::AddInventory(*Spawn("Inventory"), testinv::Database({{TapeItem}}), 4, 4);
        inventory->gameManager = manager;
        // The clip lasts 30 s, which is the limit the clock tests run against.
        clip = engine::VideoClip::Create("security_tape", 30.0, 30.0);
        // The order matters: Build assigns these to the television by index, from NoInput at 0 to
        // Rewind at 5.
        pictures = {Picture("NoInput"), Picture("InsertTape"), Picture("ZeroZero"),
                    Picture("Paused"),  Picture("Stop"),       Picture("Rewind")};
        // Screen() recognises a dark display by comparing with this very object, so the television
        // has to be given this one and not another material of the same name.
        offMaterial = engine::Material::Create("ScreenOff");
        pictureMaterial = engine::Material::Create("ScreenPicture");
        Pair pair = Build("Security");
        vcr = pair.vcr;
        tv = pair.tv;
        // Runs the start-up code with the default switches: the television comes on and the player
        // stays off.
        Step();
    }

    static std::shared_ptr<engine::Texture> Picture(const std::string& name) {
        return engine::Texture::Create(name, 512, 512);
    }
    static std::shared_ptr<engine::AnimationClip> Mechanism(float length) {
        // The clip has a length but no movement. It gives the deck's animations a duration, and
        // playing once lets them come to an end.
        auto mechanism = std::make_shared<engine::AnimationClip>();
        mechanism->length = length;
        mechanism->wrapMode = engine::WrapMode::Once;
        return mechanism;
    }

    // A player and its television with their start-up switches.
    Pair Build(const std::string& prefix, bool playerTurnOn = false, bool tvTurnOn = true) {
        // Uses the given prefix to name the objects, and may be called again in the same test. The
        // caller must step the scene before the new pair has run its start-up code, which leaves
        // room to restore a block before that.
        Pair pair;
        engine::GameObject* set = Spawn(prefix + "TV");
        auto* video = set->AddComponent<engine::VideoPlayer>();
        auto* videoAudio = set->AddComponent<engine::AudioSource>();
        videoAudio->playOnAwake = false;
        // A second source on the same object keeps the switch clicks apart from the video's sound.
        auto* clicks = set->AddComponent<engine::AudioSource>();
        clicks->playOnAwake = false;
        pair.tv = set->AddComponent<VCRTV>();
        VCRTV& t = *pair.tv;
        t.videoPlayer = video;
        t.videoAudio = videoAudio;
        t.soundsAudio = clicks;
        t.NoInput = pictures[0];
        t.InsertTape = pictures[1];
        t.ZeroZero = pictures[2];
        t.Paused = pictures[3];
        t.Stop = pictures[4];
        t.Rewind = pictures[5];
        auto* display = Spawn("Display", set)->AddComponent<engine::MeshRenderer>();
        display->SetSharedMaterial(offMaterial);
        t.Display = display;
        auto* button = Spawn("PowerButton", set)->AddComponent<engine::MeshRenderer>();
        button->SetSharedMaterial(engine::Material::Create("Button"));
        t.PowerButton = button;
        t.PowerLight = Spawn("PowerLight", set)->AddComponent<engine::Light>();
        t.DisplayLight = Spawn("DisplayLight", set)->AddComponent<engine::Light>();
        t.OffMaterial = offMaterial;
        t.RenderMaterial = pictureMaterial;
        t.OnSound = engine::AudioClip::Create("tv-on", 0.3f);
        t.OffSound = engine::AudioClip::Create("tv-off", 0.3f);
        t.TurnOn = tvTurnOn;

        engine::GameObject* deck = Spawn(prefix + "VCR");
        auto* animation = deck->AddComponent<engine::Animation>();
        // The mechanism must stand still until the player asks for an animation, or checks such as
        // IsPlaying("Eject") would mean nothing.
        animation->playAutomatically = false;
        // These names must match InsertAnim, EjectAnim and TakeAnim below, by which the player
        // finds the clips.
        animation->AddClip(Mechanism(0.5f), "Insert");
        animation->AddClip(Mechanism(0.5f), "Eject");
        animation->AddClip(Mechanism(0.25f), "Take");
        auto* mechanismAudio = deck->AddComponent<engine::AudioSource>();
        mechanismAudio->playOnAwake = false;
        pair.vcr = deck->AddComponent<VCRPlayer>();
        VCRPlayer& p = *pair.vcr;
        // The first value is the tag that a picked tape's item data must carry; it is how the
        // player finds the clip to load.
        p.VideoTapes.push_back({"tape-security", Picture("security"), clip});
        p.InvVideoTapeID = TapeItem;
        p.TV = pair.tv;
        p.InsertTrigger = Spawn("InsertButton", deck)->AddComponent<engine::BoxCollider>();
        auto* play = Spawn("PlayButton", deck)->AddComponent<Vorlun::Systems::UIObjectInfo>();
        // The player rewrites this label as its state changes, and tests read it to see what the
        // button would do next.
        play->DynamicFalse = "Play";
        p.PlayStopRewindTrigger = play;
        p.VCRAudio = mechanismAudio;
        p.StateText = Spawn("StateText", deck)->AddComponent<engine::TextMesh>();
        p.TimeText = Spawn("TimeText", deck)->AddComponent<engine::TextMesh>();
        // Both lines start hidden, matching a deck without power. LinesShown() relies on this to
        // tell on from off.
        p.StateText->gameObject().SetActive(false);
        p.TimeText->gameObject().SetActive(false);
        auto* diode = Spawn("Diode", deck)->AddComponent<engine::MeshRenderer>();
        diode->SetSharedMaterial(engine::Material::Create("Diode"));
        p.PowerDiode = diode;
        p.PowerDiodeLight = Spawn("DiodeLight", deck)->AddComponent<engine::Light>();
        p.DisplayLight = Spawn("DeckLight", deck)->AddComponent<engine::Light>();
        p.DefaultTapeTex = Picture("blank");
        engine::GameObject* model = Spawn("Tape", deck);
        // The tape model begins hidden, with its collider and item script disabled, so there is
        // nothing to pick up until the player ejects a tape.
        model->AddComponent<engine::BoxCollider>()->SetEnabled(false);
        model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Label"));
        auto* item = model->AddComponent<Vorlun::Systems::InteractiveItem>();
        item->itemType = Vorlun::Systems::InteractiveItem::ItemType::InventoryItem;
        item->inventoryID = TapeItem;
        item->SetEnabled(false);
        model->SetActive(false);
        p.VideoTapeObj = item;
        p.InsertAnim = "Insert";
        p.EjectAnim = "Eject";
        p.TakeAnim = "Take";
        p.LoadTapeSound = engine::AudioClip::Create("vhs-load", 1.0f);
        // At 10 s this sound is still running a few seconds into playback, which the pause test
        // needs.
        p.StartPlaySound = engine::AudioClip::Create("vhs-play", 10.0f);
        p.RewindTapeSound = engine::AudioClip::Create("vhs-rewind", 3.0f);
        p.StopSound = engine::AudioClip::Create("vhs-stop", 0.3f);
        p.EjectSound = engine::AudioClip::Create("vhs-eject", 1.0f);
        p.TurnOn = playerTurnOn;
        return pair;
    }

    static std::shared_ptr<Vorlun::UI::ItemData> TapeData(const std::string& tag) {
        // The tag decides which tape this is; a value absent from VideoTapes makes it an unknown
        // one.
        return std::make_shared<Vorlun::UI::ItemData>(std::vector<std::pair<std::string, Json>>{
            {"Value", "Security footage"}, {"Tag", tag}, {"Path", "Textures/Tapes/security"}});
    }
    // The inventory hands the player the tape in the first slot, as a pick in selection mode does.
    void PickFirstSlot() { inventory->CombineWith(inventory->GetItem(TapeItem), 0); }

    // Powered on, with a tape loaded ("Waiting").
    void Load(VCRPlayer& player) {
        // PowerOnOff is a toggle, so calling it on a running player would switch it off.
        if (!player.isOn) player.PowerOnOff();
        inventory->AddItem(TapeItem, 1, TapeData("tape-security"));
        player.InsertTape();
        PickFirstSlot();
        // Loading takes time, and canEject turns true at its end. The limit of 200 frames is about
        // 3.1 s.
        RunUntil([&] { return player.canEject; }, 200, "tape loaded");
    }
    void Load() { Load(*vcr); }
    // Plays until the video has run `seconds` past its start.
    void PlayFor(double seconds) {
        vcr->PlayStopRewind();
        // The video may need some frames to prepare. Waiting for it first makes the seconds count
        // from the real start of playback.
        RunUntil([&] { return Video().isPlaying(); }, 10, "video playing");
        StepSeconds(seconds);
    }

    engine::VideoPlayer& Video(VCRTV* set = nullptr) const { return *(set ? set : tv)->videoPlayer.Get(); }
    std::string State(VCRPlayer* player = nullptr) const { return (player ? player : vcr)->StateText->text; }
    std::string Clock(VCRPlayer* player = nullptr) const { return (player ? player : vcr)->TimeText->text; }
    bool LinesShown(VCRPlayer* player = nullptr) const {
        return (player ? player : vcr)->StateText->gameObject().activeSelf();
    }
    // What the screen shows: a picture's name, "video" for the render texture, "off".
    std::string Screen(VCRTV* set = nullptr) const {
        set = set ? set : tv;
        auto shown = set->Display->sharedMaterial();
        // Checked before the texture, so a dark screen is reported as off whatever texture its
        // material has. A display without a material or texture gives "none".
        if (shown == offMaterial) return "off";
        auto texture = shown ? shown->mainTexture() : nullptr;
        if (!texture) return "none";
        if (texture == set->renderTexture) return "video";
        return texture->name();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& row : manager->Notifications) {
            // Rows that are gone or about to be destroyed may still be in the list, and they no
            // longer count as shown.
            if (!row.Get() || row->IsPendingDestroy()) continue;
            auto* note = row->GetComponent<Vorlun::UI::Notification>();
            std::string text = note->Graphic->GetComponent<engine::Text>()->text();
            // Upper case makes the comparison independent of how the text is capitalised. The
            // character is taken as unsigned because toupper is undefined for negative values
            // other than EOF.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            out.push_back(text);
        }
        return out;
    }

    Vorlun::Systems::Inventory* inventory = nullptr;
    std::shared_ptr<engine::VideoClip> clip;
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    std::shared_ptr<engine::Material> offMaterial;
    std::shared_ptr<engine::Material> pictureMaterial;
    // The main pair, used by the helpers when no other player or television is passed.
    VCRPlayer* vcr = nullptr;
    VCRTV* tv = nullptr;
};

}  // namespace testvcr
