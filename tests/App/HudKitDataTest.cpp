/*
 * Loads the bundled game scenes and checks that each holds the same HUD, systems and player rig,
 * joined by the right references. HudSceneTest supplies the loading, the lookup by name and the
 * lookup of input bindings; the parameterised classes on top of it run their tests once per scene,
 * with the expected differences held in case tables. One group inspects the wiring and works the
 * settings window. The other listens to HUD lines while a new player's first task appears.
 */
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Root/Ads/AdsInitiatorController.h"
#include "Root/Common/MoneyManager.h"
#include "Root/Doors/Scripts/DoorsManagerController.h"
#include "Root/Hints/Scripts/HintTargetController.h"
#include "Root/Hints/Scripts/HintTargetLabel.h"
#include "Root/Hints/Scripts/HintsManagerController.h"
#include "Root/Hints/Scripts/HintsManagerUIController.h"
#include "Root/Hints/Scripts/TaskDescriptionUIController.h"
#include "Root/Hints/Scripts/TasksManagerController.h"
#include "Root/Input/Scripts/InGameInterfaceController.h"
#include "Root/Input/Scripts/LookJoystickController.h"
#include "Root/Ui/InGameUi/ItemSlotUIController.h"
#include "Root/Ui/InGameUi/ItemSwitcherController.h"
#include "Root/Ui/RateUs/RateUsUIController.h"
#include "Root/Ui/Settings/SettingsUIController.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/InputAction.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/OnScreenButton.h"
#include "Engine/UI/OnScreenStick.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Root::Ui::InGameUi::ItemSwitcherController;
using InventoryItemType = ItemSwitcherController::InventoryItemType;

// Where a player coming through a numbered door should stand: the point on the floor and the
// facing, with yaw in degrees.
struct Arrival {
    int number;
    engine::Vector3 floor;
    float yaw;
};

// What differs between scenes; everything else the kit test asks is the same for all of them.
struct KitCase {
    const char* scene;
    // In the order of the scene's levelDoors, because the two lists are compared index by index.
    std::vector<Arrival> doors;
    engine::Vector3 dragSpawn;
    // Whether the scene must hold an AdsInitiatorController; its presence where this is false
    // fails the test too.
    bool ads;
};

class HudSceneTest : public testhost::EngineTest {
protected:
    // With frames at 0 the scene is loaded but not stepped, so a test can still add objects before
    // the first frame. The street gets 9 * 60 = 540 further frames whenever any are asked for. The
    // return type has to stay void, as googletest's ASSERT macros return without a value.
    void Load(const std::string& scene, int frames) {
        std::string error;
        ASSERT_TRUE(testhost::UseBundledSceneList(error)) << error;
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow(scene));
        if (frames > 0) Step(frames);
        // The street's wake-up keeps the game layer hidden for its first 8 s.
        if (frames > 0 && scene == "StreetScene") Step(9 * 60);
    }
    // The one object of that name in the active scene, inactive ones included.
    static engine::GameObject* Named(const std::string& name) {
        // Walks the whole tree from the scene's roots with an explicit stack and gathers every
        // match, so that a duplicate name is noticed instead of hidden by the first hit.
        std::vector<engine::GameObject*> found;
        std::vector<engine::GameObject*> open = engine::Runtime::Get().activeScene()->roots();
        while (!open.empty()) {
            engine::GameObject* o = open.back();
            open.pop_back();
            if (o->name() == name) found.push_back(o);
            open.insert(open.end(), o->children().begin(), o->children().end());
        }
        // Not fatal: with several matches the first one found is still returned, and with none the
        // result is null, so callers that go on to use it depend on the name being there.
        EXPECT_EQ(found.size(), 1u) << "\"" << name << "\" is not unique in its scene";
        return found.empty() ? nullptr : found.front();
    }
    // The paths an action of the input asset is bound to.
    static std::set<std::string> PathsOf(const char* action, const char* map = "Default") {
        // Stays empty when the action is not in the map, which makes the count checks of the
        // callers fail without touching a null action.
        std::set<std::string> out;
        if (const engine::InputAction* a = Kestrane::Input::InputHandler::GetInputAction(action, map))
            for (const engine::InputBinding& b : a->Bindings()) out.insert(b.path);
        return out;
    }
};

// Each TEST_P below runs once per KitCase: two tests over four scenes make eight runs.
class HudKitTest : public HudSceneTest, public ::testing::WithParamInterface<KitCase> {};

// Every game scene carries the game layer's HUD and systems, wired to each other, to the rig and
// to the controls the input asset's actions read.
TEST_P(HudKitTest, TheSceneCarriesTheWholeKitWiredUp) {
    const KitCase& c = GetParam();
    Load(c.scene, 2);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    engine::GameObject* gameRoot = engine::Runtime::Get().Find("HUD/GameRoot");
    ASSERT_NE(gameRoot, nullptr);
    // Found under the game root by name; the action buttons, the sticks and the item bar are all
    // required to sit beneath it.
    ASSERT_NE(gameRoot->Find("MobileRoot"), nullptr);
    engine::GameObject* mobile = gameRoot->Find("MobileRoot");

    // The action buttons, reached by the game manager, on the controls Use and Fire read.
    auto* manager = engine::Runtime::Get().FindObjectOfType<Vorlun::Systems::Vorlun_GameManager>();
    ASSERT_NE(manager, nullptr);
    // Taken from the manager's own reference and not by a search, so a field left unset in the
    // scene is caught here.
    Root::Input::InGameInterfaceController* buttons = manager->inGameInterface.Get();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->gameObject().parent(), mobile);
    engine::GameObject* use = Named("UseButton");
    engine::GameObject* shoot = Named("ShootButton");
    // Stops before the lines below use either pointer, as Named may return null.
    ASSERT_TRUE(use && shoot);
    EXPECT_EQ(buttons->useButton.Get(), use);
    EXPECT_EQ(buttons->shootButton.Get(), shoot);
    // The button's control path must be among the action's bindings; otherwise a touch would drive
    // a control that the action does not read.
    EXPECT_TRUE(PathsOf("Use").count(use->GetComponent<engine::OnScreenButton>()->controlPath));
    EXPECT_TRUE(PathsOf("Fire").count(shoot->GetComponent<engine::OnScreenButton>()->controlPath));
    // Collected in order, so the comparison also catches a missing, repeated or moved use case.
    std::vector<std::string> cases;
    for (const auto& image : buttons->useButtonImages) {
        cases.push_back(image.useCase);
        EXPECT_TRUE(image.sprite) << image.useCase;
    }
    EXPECT_EQ(cases, (std::vector<std::string>{"interact", "drop-drag", "pistol", "flashlight"}));
    EXPECT_TRUE(buttons->ElectricitySlider.IsValid());
    EXPECT_FALSE(use->activeSelf() || shoot->activeSelf()) << "no reason to show either yet";

    // The sticks: the move stick the run's walk looks for, and the look stick the touch look follows.
    const std::string movePath = "<Gamepad>/leftStick";
    ASSERT_TRUE(PathsOf("Move").count(movePath));
    engine::OnScreenStick* move = nullptr;
    engine::OnScreenStick* look = nullptr;
    // The search promises no order, so each stick is recognised by its control path: the move
    // stick by the fixed path, the look stick by any path bound to Look.
    for (engine::OnScreenStick* stick : engine::Runtime::Get().FindObjectsOfType<engine::OnScreenStick>()) {
        EXPECT_TRUE(stick->gameObject().IsChildOf(*mobile)) << stick->gameObject().Path();
        if (stick->controlPath == movePath) move = stick;
        // Look is read from the PlayerExtra map, while Use, Fire and Move come from PathsOf's
        // default map.
        if (PathsOf("Look", "PlayerExtra").count(stick->controlPath)) look = stick;
    }
    ASSERT_NE(move, nullptr);
    ASSERT_NE(look, nullptr);
    auto* touchLook = Root::Input::LookJoystickController::Instance();
    ASSERT_NE(touchLook, nullptr);
    // The touch look must follow the very stick found above and take that stick's own rectangle as
    // its pointer.
    EXPECT_EQ(touchLook->Joystick.Get(), look);
    EXPECT_EQ(touchLook->Pointer.Get(), look->gameObject().GetComponent<engine::RectTransform>());
    ASSERT_TRUE(touchLook->Canvas.IsValid());
    EXPECT_EQ(touchLook->Canvas->gameObject().name(), "HUD");
    EXPECT_EQ(touchLook->LookSpeedMultiplier.x, 1.0f);
    EXPECT_EQ(touchLook->LookSpeedMultiplier.y, 1.0f);

    // The item bar draws the rig's stun gun and flashlight and has a picture for every kind.
    auto* bar = engine::Runtime::Get().FindObjectOfType<ItemSwitcherController>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject().IsChildOf(*mobile));
    Vorlun::Player::ItemSwitcher* switcher = bar->itemSwitcher.Get();
    ASSERT_NE(switcher, nullptr);
    // The switcher has to belong to the tagged player, not to some other copy in the scene.
    EXPECT_TRUE(switcher->gameObject().IsChildOf(*engine::Runtime::Get().FindWithTag("Player")));
    // Fatal because the next two checks index entries 0 and 1.
    ASSERT_GE(switcher->ItemList.size(), 2u);
    // The bar's pistol and flashlight must be the same objects as the first two entries of the
    // switcher's list, so reordering that list breaks the pairing.
    EXPECT_EQ(bar->pistol.Get(), switcher->ItemList[0].Get());
    EXPECT_EQ(bar->flashlight.Get(), switcher->ItemList[1].Get());
    std::vector<InventoryItemType> kinds;
    for (const auto& image : bar->itemImages) {
        kinds.push_back(image.type);
        EXPECT_TRUE(image.sprite);
    }
    EXPECT_EQ(kinds, (std::vector<InventoryItemType>{InventoryItemType::Pistol, InventoryItemType::Flashlight,
                                                     InventoryItemType::Scrap, InventoryItemType::Extend}));
    EXPECT_EQ(bar->inGameInterfaceController.Get(), buttons);
    // Three slots in text form: two with nothing in them and the last offering Extend, which
    // agrees with the slot count and the name Slot-Extend checked next.
    EXPECT_EQ(bar->Describe(), "empty, empty, Extend");
    ASSERT_EQ(bar->Slots().size(), 3u);
    EXPECT_EQ(bar->Slots()[2].Slot->gameObject().name(), "Slot-Extend");

    // Task panel, marker root and its template, under the game root; the systems point at them.
    auto* tasks = engine::Runtime::Get().FindObjectOfType<Root::Hints::Scripts::TasksManagerController>();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->gameObject().name(), "Systems");
    EXPECT_EQ(tasks->recalculateInterval, 1.0f);
    ASSERT_TRUE(tasks->taskDescriptionUIController.IsValid());
    EXPECT_TRUE(tasks->taskDescriptionUIController->gameObject().IsChildOf(*gameRoot));
    EXPECT_EQ(tasks->taskDescriptionUIController->textLabel->gameObject().name(), "Task");
    // Followed from the tasks manager's field, so the chain from tasks to hints to the hints' UI
    // is tested link by link.
    auto* hints = tasks->hintsManagerController.Get();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->gameObject().name(), "Systems");
    ASSERT_TRUE(hints->hintsManagerUIController.IsValid());
    EXPECT_TRUE(hints->hintsManagerUIController->gameObject().IsChildOf(*gameRoot));
    // The template from which markers are made; it needs a HintTargetController with its label
    // already assigned.
    engine::GameObject* markerTemplate = hints->hintsManagerUIController->hintTargetPrefab.Get();
    ASSERT_NE(markerTemplate, nullptr);
    EXPECT_EQ(markerTemplate->name(), "HintMarker");
    auto* marker = markerTemplate->GetComponent<Root::Hints::Scripts::HintTargetController>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->textLabel->gameObject().name(), "Marker");

    // The money label, and the two windows, hidden until asked for.
    auto* money = Root::Common::MoneyManager::Instance();
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(money->gameObject().IsChildOf(*gameRoot));
    // Passing true lets the search return inactive objects, which it must, as the window is
    // expected to be hidden.
    auto* settings = engine::Runtime::Get().FindObjectOfType<Root::Ui::Settings::SettingsUIController>(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_EQ(settings->closeButton->gameObject().name(), "SettingsCloseButton");
    EXPECT_TRUE(settings->privacyPolicyButton.IsValid() && settings->termsOfServiceButton.IsValid());
    EXPECT_TRUE(settings->mouseSensitivitySlider.IsValid() && settings->audioVolumeSlider.IsValid());
    auto* rate = engine::Runtime::Get().FindObjectOfType<Root::Ui::RateUs::RateUsUIController>(true);
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->gameObject().activeSelf());
    // The three buttons are compared with objects found by name, so two swapped references would
    // fail even though both are valid.
    EXPECT_EQ(rate->laterButton.Get(), Named("LaterButton")->GetComponent<engine::Button>());
    EXPECT_EQ(rate->rateButton.Get(), Named("RateButton")->GetComponent<engine::Button>());
    EXPECT_EQ(rate->closeButton.Get(), Named("RateUsCloseButton")->GetComponent<engine::Button>());
    // Called for the uniqueness check inside Named; the result is not needed.
    Named("SettingsCloseButton");

    // Arrivals: each door number that another scene sends lands the player at its point.
    auto* doors = engine::Runtime::Get().FindObjectOfType<Root::Doors::Scripts::DoorsManagerController>();
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->player.Get(), engine::Runtime::Get().FindWithTag("Player"));
    // Fatal on a different length, since the loop indexes both lists with the same i.
    // ShipStartScene expects no doors and skips the loop.
    ASSERT_EQ(doors->levelDoors.size(), c.doors.size());
    for (size_t i = 0; i < c.doors.size(); ++i) {
        // Adds the door's number to any failure in this pass, as the checks themselves do not say
        // which door they concern.
        SCOPED_TRACE(c.doors[i].number);
        EXPECT_EQ(doors->levelDoors[i].number, c.doors[i].number);
        ASSERT_TRUE(doors->levelDoors[i].position.IsValid());
        const engine::Transform& at = doors->levelDoors[i].position->transform();
        const engine::Vector3 root = at.position();
        const engine::Vector3 start = engine::Runtime::Get().FindWithTag("Player")->transform().position();
        EXPECT_NEAR(root.x, c.doors[i].floor.x, 1e-3f);
        EXPECT_NEAR(root.z, c.doors[i].floor.z, 1e-3f);
        // Compares the height above the floor with the player's own y in the loaded scene. All
        // floors in the table lie at y 0, so the arrival point's y must equal the player's within
        // 0.05.
        EXPECT_NEAR(root.y - c.doors[i].floor.y, start.y, 0.05f) << "the player's root stands as high as at the start";
        // Yaw 0 faces +z and positive angles turn towards +x: 90 gives a forward of (1, 0) in x
        // and z, 180 gives (0, -1).
        const float yaw = c.doors[i].yaw * 3.14159265f / 180.0f;
        EXPECT_NEAR(at.forward().x, std::sin(yaw), 1e-3f);
        EXPECT_NEAR(at.forward().z, std::cos(yaw), 1e-3f);
    }
    // Compares presence with the flag, so the controller is required in three scenes and forbidden
    // in ShipStartScene.
    EXPECT_EQ(engine::Runtime::Get().FindObjectOfType<Root::Ads::AdsInitiatorController>() != nullptr, c.ads);

    // The rig's camera: ears, and the point where a prop carried in from another scene lands.
    engine::GameObject* camera = engine::Runtime::Get().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<engine::AudioListener>(), nullptr);
    auto* drag = camera->GetComponent<Vorlun::Player::DragRigidbody>();
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->SpawnPosition.IsValid());
    const engine::Vector3 spawn = drag->SpawnPosition->transform().position();
    EXPECT_NEAR(spawn.x, c.dragSpawn.x, 1e-3f);
    EXPECT_NEAR(spawn.y, c.dragSpawn.y, 1e-3f);
    EXPECT_NEAR(spawn.z, c.dragSpawn.z, 1e-3f);
}

// The gear opens the settings window; its close button hides it again.
TEST_P(HudKitTest, TheGearOpensTheSettingsWindowAndItsCloseButtonHidesIt) {
    Load(GetParam().scene, 2);
    auto* settings = engine::Runtime::Get().FindObjectOfType<Root::Ui::Settings::SettingsUIController>(true);
    ASSERT_NE(settings, nullptr);
    // The window is looked up with inactive objects included, but the gear without them, because a
    // player can only press a button that is showing.
    engine::Button* gear = nullptr;
    for (engine::Button* b : engine::Runtime::Get().FindObjectsOfType<engine::Button>())
        if (b->gameObject().name() == "SettingsButton") gear = b;
    ASSERT_NE(gear, nullptr) << "the gear is the one settings button on screen";
    gear->Press();
    Step();
    // Opening is judged in the hierarchy, since an inactive parent would keep the window unseen.
    // Closing is judged by the window's own flag, so a hidden parent cannot pass for a closed
    // window.
    EXPECT_TRUE(settings->gameObject().activeInHierarchy());
    settings->closeButton->Press();
    Step();
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Each case gives the scene, its arrivals as number, floor and yaw, the drag spawn point and the
// ads flag. The last argument names each test after its scene, so a scene may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    GameScenes, HudKitTest,
    ::testing::Values(KitCase{"ShipStartScene", {}, {0, 0.6f, 0}, false},
                      KitCase{"StreetScene", {{1, {0, 0, 26}, 180}, {2, {2, 0, -37}, 0}, {3, {-7, 0, -37}, 0}},
                              {0, 0.6f, 0}, true},
                      KitCase{"ShipScene", {{1, {0, 0, 1.5f}, 0}}, {0, 0.6f, 3}, true},
                      KitCase{"OfficeScene", {{2, {0, 0, 1.5f}, 0}, {3, {-13.5f, 0, 12}, 90}}, {0, 0.6f, 2}, true}),
    [](const ::testing::TestParamInfo<KitCase>& info) { return std::string(info.param.scene); });

// A new player's first task shows on the panel in every scene; its marker only in the scene whose
// label it names, and there only once the label exists (a stand-in label over the console here).
struct FirstTaskCase {
    const char* scene;
    // Whether the marker line is expected in this scene; the task line is expected in each case.
    bool marker;
};

class HudFirstTaskTest : public HudSceneTest, public ::testing::WithParamInterface<FirstTaskCase> {};

TEST_P(HudFirstTaskTest, ANewPlayerReadsLaunchShipAndSeesItsMarkerOnlyOnTheBridge) {
    const FirstTaskCase& c = GetParam();
    std::vector<std::string> lines;
    // Registered before the scene loads, so HUD lines printed during loading count as well. It
    // captures locals by reference and is therefore removed before the test ends.
    const int token = engine::AddObservationListener([&](engine::ObservationKind kind, const std::string& text) {
        if (kind == engine::ObservationKind::Hud) lines.push_back(text);
    });
    // No frames yet: the label must be in place before the HUD first runs.
    Load(c.scene, 0);
    // Adds a label only where the scene has none, active or inactive, so a scene's own labels are
    // left to decide the result.
    if (!engine::Runtime::Get().FindObjectOfType<Root::Hints::Scripts::HintTargetLabel>(true)) {
        engine::GameObject* label = Spawn("ConsoleLabel");
        label->transform().SetPosition({0, 1.1f, 3});
        // The id ties the label to the first task, whose text appears in the expected lines as
        // Launch ship.
        label->AddComponent<Root::Hints::Scripts::HintTargetLabel>()->id = "launch-ship";
    }
    // Ten frames give a line that is wrongly printed on every update the chance to show up as a
    // count above one.
    Step(10);
    engine::RemoveObservationListener(token);
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    const auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("Task: Launch ship"), 1);
    EXPECT_EQ(count("Marker: Launch ship"), c.marker ? 1 : 0);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Only ShipStartScene expects the marker; the other two cases prove that the task line appears
// without it.
INSTANTIATE_TEST_SUITE_P(NewPlayer, HudFirstTaskTest,
                         ::testing::Values(FirstTaskCase{"ShipStartScene", true}, FirstTaskCase{"ShipScene", false},
                                           FirstTaskCase{"OfficeScene", false}),
                         [](const ::testing::TestParamInfo<FirstTaskCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
