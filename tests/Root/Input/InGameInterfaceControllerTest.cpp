/*
 * Checks how the lists of use and item reasons become at most one visible HUD button with a
 * picture, and how the electricity slider follows its store. Adding or removing a reason changes a
 * list at once, but the buttons follow on the next frame, so each check of a button comes after
 * Step(). A use reason wins over item reasons. The sprites that the images hold at start-up become
 * the default pictures, which is why a frame passes before the reasons whose pictures are checked.
 */
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Sprite.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Root::Input::InGameInterfaceController;

// A missing asset is reported with its path but does not stop the set-up, so the result may be
// null.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto sprite = engine::Assets::Load<engine::Sprite>(path);
    EXPECT_TRUE(sprite) << path;
    return sprite;
}

// The HUD's two action buttons with their authored pictures, a picture for each reason the
// game uses, and the printed lines collected.
class InGameInterfaceTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The listener holds a pointer to this fixture, so TearDown() has to remove it before the
        // fixture goes. It is added before the HUD exists, so lines printed at start-up are
        // collected too.
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        engine::GameObject* hud = Spawn("HUD");
        controller = hud->AddComponent<InGameInterfaceController>();
        use = Spawn("UseButton", hud);
        useImage = use->AddComponent<engine::Image>();
        // The two default pictures differ from each other and from the reason pictures below, so a
        // sprite's name tells which rule chose it.
        useImage->sprite = LoadSprite("Sprites/Inventory/SlotFrameEmpty");
        use->SetActive(false);
        shoot = Spawn("ShootButton", hud);
        shootImage = shoot->AddComponent<engine::Image>();
        shootImage->sprite = LoadSprite("Sprites/Inventory/SlotFrameItem");
        shoot->SetActive(false);
        controller->useButton = use;
        controller->shootButton = shoot;
        controller->useButtonImage = useImage;
        controller->shootButtonImage = shootImage;
        // Item reasons find their picture in this table too: "pistol" paints the shoot button.
        // Names left out, such as "ladder" and "lantern", lead to the default of their button.
        controller->useButtonImages = {{"interact", LoadSprite("Sprites/Items/CrewKey")},
                                       {"drop-drag", LoadSprite("Sprites/Items/DuctTape")},
                                       {"pistol", LoadSprite("Sprites/Items/Revolver")},
                                       {"flashlight", LoadSprite("Sprites/Items/BatteryFlashlight")}};
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer_);
        EngineTest::TearDown();
    }

    // A shown button is named by its sprite, which is called after the last part of its path:
    // "Sprites/Items/CrewKey" gives "CrewKey".
    static std::string Shown(const engine::GameObject& button, const engine::Image& image) {
        if (!button.activeSelf()) return "hidden";
        return image.sprite ? image.sprite->name() : "no picture";
    }
    std::string UseShown() const { return Shown(*use, *useImage); }
    std::string ShootShown() const { return Shown(*shoot, *shootImage); }

    InGameInterfaceController* controller = nullptr;
    engine::GameObject* use = nullptr;
    engine::GameObject* shoot = nullptr;
    engine::Image* useImage = nullptr;
    engine::Image* shootImage = nullptr;
    std::vector<std::string> lines;

private:
    int observer_ = 0;
};

// Reasons are added in the listed order, which matters for item reasons, as the first one picks
// the picture.
struct ReasonCase {
    const char* name;
    std::vector<std::string> useReasons;
    std::vector<std::string> itemReasons;
    std::string use;  // "hidden" or the picture's name
    std::string shoot;
};

class InGameInterfaceReasonTest : public InGameInterfaceTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(InGameInterfaceReasonTest, ShowsAtMostOneButtonWithThePictureOfItsReason) {
    const ReasonCase& c = GetParam();
    Step();  // the authored pictures are taken as the defaults at start
    for (const std::string& reason : c.useReasons) controller->AddUseReason(reason);
    for (const std::string& reason : c.itemReasons) controller->AddItemReason(reason);
    // All reasons are in place before this frame, so the buttons are worked out from the complete
    // lists.
    Step();
    EXPECT_EQ(UseShown(), c.use);
    EXPECT_EQ(ShootShown(), c.shoot);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, InGameInterfaceReasonTest,
    ::testing::Values(
        ReasonCase{"no reason hides both", {}, {}, "hidden", "hidden"},
        ReasonCase{"one use reason shows its own picture", {"interact"}, {}, "CrewKey", "hidden"},
        ReasonCase{"interact and drop-drag show the default picture",
                   {"interact", "drop-drag"},
                   {},
                   "SlotFrameEmpty",
                   "hidden"},
        ReasonCase{"a use reason without a picture shows the default", {"ladder"}, {}, "SlotFrameEmpty", "hidden"},
        ReasonCase{"a use reason hides the shoot button", {"drop-drag"}, {"pistol"}, "DuctTape", "hidden"},
        ReasonCase{"the stun gun shows the shoot button with its picture", {}, {"pistol"}, "hidden", "Revolver"},
        ReasonCase{"the first item reason decides", {}, {"flashlight", "pistol"}, "hidden", "BatteryFlashlight"},
        ReasonCase{"an item reason without a picture shows the default", {}, {"lantern"}, "hidden", "SlotFrameItem"}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(InGameInterfaceTest, ReasonsAreListedOnceAndRemovedByName) {
    controller->AddUseReason("interact");
    // No count is kept for a repeated reason: the single removal further down takes "interact" off
    // although it was added twice. Two callers sharing a name would therefore end each other's
    // reason.
    controller->AddUseReason("interact");
    controller->AddUseReason("drop-drag");
    controller->RemoveUseReason("ladder");  // not listed: nothing happens
    EXPECT_EQ(controller->UseReasons(), (std::vector<std::string>{"interact", "drop-drag"}));
    controller->RemoveUseReason("interact");
    EXPECT_EQ(controller->UseReasons(), (std::vector<std::string>{"drop-drag"}));

    controller->AddItemReason("pistol");
    controller->AddItemReason("pistol");
    EXPECT_EQ(controller->ItemReasons(), (std::vector<std::string>{"pistol"}));
    controller->RemoveItemReason("pistol");
    EXPECT_TRUE(controller->ItemReasons().empty());
}

TEST_F(InGameInterfaceTest, PrintsALineOnlyWhenAButtonIsShownHiddenOrRepainted) {
    Step(3);
    EXPECT_TRUE(lines.empty()) << "both buttons start hidden";

    controller->AddUseReason("interact");
    Step(3);
    // A second use reason joins the first, so the picture changes from CrewKey to the default.
    // That repaint is the second expected line.
    controller->AddUseReason("drop-drag");
    Step();
    // Between the two removals only "drop-drag" is listed, which would show DuctTape, but no frame
    // runs there and no such line appears. The next frame sees just "pistol" and prints two lines,
    // the use button's first.
    controller->RemoveUseReason("interact");
    controller->RemoveUseReason("drop-drag");
    controller->AddItemReason("pistol");
    Step(2);
    controller->RemoveItemReason("pistol");
    Step(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"hud: Use button: CrewKey", "hud: Use button: SlotFrameEmpty",
                                               "hud: Use button hidden", "hud: Shoot button: Revolver",
                                               "hud: Shoot button hidden"}));
}

TEST_F(InGameInterfaceTest, ElectricitySliderFollowsTheStoreAndKeepsItsValueWithoutOne) {
    auto* slider = Spawn("ElectricitySlider")->AddComponent<engine::Slider>();
    controller->ElectricitySlider = slider;
    auto* store = Spawn("Electricity")->AddComponent<Root::Electricity::Scripts::ElectricityController>();
    Step();
    // The slider takes the level as a share of the store's maximum: 25 of 100 is 0.25.
    store->ElectricityCurrentLevel = 25;
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);

    Root::Equipment::Scripts::EquipmentManager::UpLevel(Root::Equipment::Scripts::EquipmentManager::Electricity());
    const float raised = store->ElectricityMaxLevel;
    // The level stays at 25, so a maximum above 100 must give a share below 0.25. With an
    // unchanged maximum the next check would prove nothing.
    ASSERT_GT(raised, 100.0f);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 25.0f / raised);

    engine::Destroy(&store->gameObject());
    // With no store to read, the slider keeps its last share and does not fall to zero.
    Step(2);
    EXPECT_FLOAT_EQ(slider->value(), 25.0f / raised);
}

}  // namespace
