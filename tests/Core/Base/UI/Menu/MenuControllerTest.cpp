/*
 * Drives a MenuController over a general page and tagged panels, checking which objects are active
 * after panels open and reset, and which button the event system selects for gamepad and keyboard
 * players. The fixture builds the menu with its panels inactive and takes one step before each
 * test body. The tests then set the device and buttons and either step the engine or call the menu
 * directly. One test builds a second menu beside an options controller to check which tab the
 * settings panel opens on.
 */
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/OptionsController.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "tests/Host/TestHost.h"

#include <string>

namespace {

class MenuControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        menu = Spawn("GameManager")->AddComponent<MenuController>();
        general = Spawn("GeneralPanel");
        saves = Hidden("SavesPanel");
        savesHint = Hidden("SavesHint");
        settings = Hidden("SettingsPanel");
        menu->GeneralPanel = general;
        // A record holds the tag, the panel, its hint objects and a flag. The tests expect
        // optionsShown to follow that flag: true after Settings, false after Saves.
        menu->panelViewDatas.push_back({"Saves", saves, {savesHint}, false});
        menu->panelViewDatas.push_back({"Settings", settings, {}, true});
        // Repeats the tag Saves, so a test can tell opening the first match from opening both.
        menu->panelViewDatas.push_back({"Saves", Hidden("SecondSaves"), {}, false});
        Step();
    }
    engine::GameObject* Hidden(const char* name) {
        engine::GameObject* o = Spawn(name);
        o->SetActive(false);
        return o;
    }
    MenuController* menu = nullptr;
    engine::GameObject *general = nullptr, *saves = nullptr, *savesHint = nullptr, *settings = nullptr;
};

TEST_F(MenuControllerTest, ShowPanelOpensTheFirstTaggedPanelWithItsHintsAndLeavesTheRest) {
    general->SetActive(true);
    menu->ShowPanel("Saves");
    EXPECT_EQ(menu->currentPanel(), "Saves");
    EXPECT_TRUE(saves->activeSelf());
    EXPECT_TRUE(savesHint->activeSelf());
    EXPECT_TRUE(general->activeSelf());  // the authored buttons hide the page
    EXPECT_FALSE(menu->optionsShown);
    // SecondSaves exists but is inactive, and the check relies on Find not returning inactive
    // objects.
    EXPECT_FALSE(engine::Runtime::Get().Find("SecondSaves"));  // only the first record opens

    menu->ShowPanel("NoSuchPanel");
    EXPECT_EQ(menu->currentPanel(), "Saves");
}

TEST_F(MenuControllerTest, ResetPanelsClosesTheOpenPanelAndShowsTheGeneralPage) {
    menu->ShowPanel("Settings");
    EXPECT_TRUE(menu->optionsShown);
    // Hidden by hand because ShowPanel leaves the general page active. Without this, the check
    // that it is shown would pass even if ResetPanels did nothing to it.
    general->SetActive(false);
    menu->ResetPanels();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(general->activeSelf());
    EXPECT_EQ(menu->currentPanel(), "");
    EXPECT_FALSE(menu->optionsShown);

    // The second round uses the panel that has a hint, which must close together with it.
    menu->ShowPanel("Saves");
    general->SetActive(false);
    menu->ResetPanels();
    EXPECT_FALSE(saves->activeSelf());
    EXPECT_FALSE(savesHint->activeSelf());
    EXPECT_TRUE(general->activeSelf());
}

// ---- Gamepad focus ------------------------------------------------------------------------------

using Device = MenuController::Device;

// Each physics step, a gamepad player on the general page with nothing selected gets the first
// button, or the alternative when the first cannot take it.
struct AutoSelectCase {
    const char* name;
    Device device;
    // False leaves FirstButton unassigned, which is a separate case from a button that is assigned
    // but not interactable.
    bool firstSet;
    bool firstInteractable;
    bool panelOpen;
    bool switchOn;
    const char* selected;  // empty: nothing
};

class MenuAutoSelectTest : public MenuControllerTest, public ::testing::WithParamInterface<AutoSelectCase> {};

TEST_P(MenuAutoSelectTest, SelectsTheFirstOrAltButtonOnlyForGamepads) {
    const AutoSelectCase& c = GetParam();
    auto* events = Spawn("EventSystem")->AddComponent<engine::EventSystem>();
    auto* first = Spawn("FirstButton")->AddComponent<engine::Button>();
    auto* alt = Spawn("AltButton")->AddComponent<engine::Button>();
    first->SetInteractable(c.firstInteractable);
    if (c.firstSet) menu->FirstButton = first;
    menu->FirstAltButton = alt;
    menu->selectFirstButton = c.switchOn;
    menu->currentDevice = c.device;
    if (c.panelOpen) menu->ShowPanel("Saves");
    // The selection is made while stepping, so buttons, switch, device and open panel all have to
    // be in place before this.
    Step(3);
    engine::GameObject* selected = events->currentSelectedGameObject();
    EXPECT_EQ(selected ? selected->name() : std::string(), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuAutoSelectTest,
    ::testing::Values(AutoSelectCase{"Pad", Device::XboxGamepad, true, true, false, true, "FirstButton"},
                      AutoSelectCase{"PadFirstNotInteractable", Device::XboxGamepad, true, false, false, true, "AltButton"},
                      AutoSelectCase{"PadFirstMissing", Device::XboxGamepad, false, true, false, true, "AltButton"},
                      AutoSelectCase{"Keyboard", Device::MouseKeyboard, true, true, false, true, ""},
                      AutoSelectCase{"PanelOpen", Device::XboxGamepad, true, true, true, true, ""},
                      AutoSelectCase{"SwitchOff", Device::XboxGamepad, true, true, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuControllerTest, ShowGeneralMenuFocusesForGamepadsOnly) {
    auto* events = Spawn("EventSystem")->AddComponent<engine::EventSystem>();
    auto* first = Hidden("FirstButton")->AddComponent<engine::Button>();  // not active: the alt is taken
    menu->FirstButton = first;
    menu->FirstAltButton = Spawn("AltButton")->AddComponent<engine::Button>();
    // No step is taken in this test, so a selection can come only from ShowGeneralMenu itself and
    // not from the choice made while stepping.
    menu->currentDevice = Device::MouseKeyboard;
    menu->ShowGeneralMenu();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    menu->currentDevice = Device::XboxGamepad;
    menu->ShowGeneralMenu();
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name(), "AltButton");
}

TEST_F(MenuControllerTest, ShowPanelOfTheSettingsPanelAlwaysOpensTheFirstTab) {
    // Inactive until both components and their lists are filled. After activation and a step the
    // menu must hold the OptionsController of its own object.
    engine::GameObject* object = Hidden("MenuWithOptions");
    auto* options = object->AddComponent<OptionsController>();
    options->optionTabs.resize(2);
    options->optionTabs[0].TabContents = Hidden("GameTabContents");
    options->optionTabs[1].TabContents = Hidden("ControlsTabContents");
    auto* withOptions = object->AddComponent<MenuController>();
    withOptions->panelViewDatas.push_back({"Saves", Hidden("Saves2"), {}, false});
    withOptions->panelViewDatas.push_back({"Settings", Hidden("Settings2"), {}, true});
    object->SetActive(true);
    Step();
    ASSERT_EQ(withOptions->optionsController.Get(), options);

    // Starting from tab 1 makes a change visible: Saves must leave it at 1, Settings must bring it
    // back to 0.
    options->currentTab = 1;
    withOptions->ShowPanel("Saves");
    EXPECT_EQ(options->currentTab, 1);
    withOptions->ShowPanel("Settings");
    EXPECT_EQ(options->currentTab, 0);
    EXPECT_TRUE(withOptions->optionsShown);
}

}  // namespace
