/*
 * Follows options through OptionsController: from the stored XML to widgets and engine settings,
 * and back to the file on apply. A typical test fills the sections, may write a settings file, and
 * only then calls Start, since stored values are restored there. It then changes a widget, calls
 * ApplyOptions and steps before reading the file. Other tests convert single values directly,
 * change the screen, look options up by name or move between tabs. Volume, quality and screen
 * settings are global to the engine, so tests set known values before they compare.
 */
#include "tests/Core/Base/UI/Menu/OptionsFixture.h"

#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/UITabButton.h"

#include "Engine/Rendering/Bloom.h"
#include "Engine/Rendering/Grain.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Volume.h"
#include "Engine/Storage/Xml.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

namespace {

using Quality = engine::QualitySettings;
using Mode = engine::Screen::FullScreenMode;
using Type = OptionObject::OptionType;

// ---- The file ----------------------------------------------------------------------------------

TEST_F(OptionsTest, OneSectionOfOneOptionIsTheFiveLineFileByteForByte) {
    // The slider stands at 0.5 while the option's default is 1. The file gets 0.5, so an option
    // without a stored value is written from its widget.
    volume = MakeSlider("VolumeSlider", 0.5f);
    // A quote and an ampersand in the name come out escaped.
    sections = {{"Audio", {Option("master \"volume\" & more", volume, Type::Volume, "1")}}};
    Start();
    options->ApplyOptions();
    Step();
    // Compared as a whole string, so the two-space indent, the space before each closing slash and
    // the missing final line break are part of the format.
    EXPECT_EQ(ReadSettings(),
              "<Settings>\n"
              "  <Audio>\n"
              "    <Option Name=\"master &quot;volume&quot; &amp; more\" Value=\"0.5\" />\n"
              "  </Audio>\n"
              "</Settings>");
    EXPECT_EQ(files, std::vector<std::string>{"Settings.xml written"});
    EXPECT_EQ(updated, 2);  // the start and the apply
}

TEST_F(OptionsTest, StoredOptionsAreRestoredToWidgetsOverrideValuesAndTheEngineFromAnyWellFormedDocument) {
    BuildKit();
    // Options are found wherever they stand; other elements and the declaration are ignored.
    WriteSettings(
        "<?xml version=\"1.0\"?>\n<Root><Other a=\"1\"/><Deep><Option Name=\"master_volume\" Value=\"0.25\"/></Deep>"
        "<Graphics><Option Name=\"vsync\" Value=\"false\"/><Option Name=\"texture_quality\" Value=\"1\"/>"
        "<Option Name=\"antialiasing\" Value=\"3\"/></Graphics><Option Value=\"no name\"/></Root>");
    Start();

    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    EXPECT_EQ(updated, 1);
    EXPECT_FLOAT_EQ(volumeSlider->value(), 0.25f);
    EXPECT_FALSE(vsync->isOn);
    EXPECT_EQ(textureDropdown->value(), 1);
    EXPECT_EQ(aaDropdown->value(), 3);
    EXPECT_EQ(Find("Audio", "master_volume").OverrideValue, "0.25");
    // A restored value must not count as a player's change, or the next apply would send it to the
    // engine again.
    EXPECT_FALSE(Find("Audio", "master_volume").IsChanged);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_EQ(Quality::vSyncCount(), 0);
    // Texture quality and mipmap limit run in opposite directions: quality 1 gives 3 - 1 = 2.
    // Antialiasing index 3 gives 2 to the power 3, so 8 samples.
    EXPECT_EQ(Quality::globalTextureMipmapLimit(), 2);
    EXPECT_EQ(Quality::antiAliasing(), 8);
    // What the look and others read.
    float level = 0;
    ASSERT_TRUE(OptionsController::GetOptionValue("master_volume", level));
    EXPECT_FLOAT_EQ(level, 0.25f);
    // Starts as the opposite of the stored value, so a look-up that wrote nothing would be
    // noticed.
    bool synced = true;
    ASSERT_TRUE(OptionsController::GetOptionValue("vsync", synced));
    EXPECT_FALSE(synced);

    // The next apply writes what was restored, not the authored defaults.
    options->ApplyOptions();
    Step();
    // The stored false comes back as False, the form used for writing. Other and Deep are gone,
    // because the file is rebuilt from the sections and not edited in place.
    EXPECT_EQ(ReadSettings(),
              "<Settings>\n  <Audio>\n    <Option Name=\"master_volume\" Value=\"0.25\" />\n  </Audio>\n"
              "  <Graphics>\n    <Option Name=\"vsync\" Value=\"False\" />\n"
              "    <Option Name=\"texture_quality\" Value=\"1\" />\n    <Option Name=\"antialiasing\" Value=\"3\" />\n"
              "  </Graphics>\n</Settings>");
}

TEST_F(OptionsTest, WithoutAFileTheWidgetsKeepWhatWasAuthoredAndTheLookUpAnswersTheDefaults) {
    BuildKit();
    // Differs from the slider's 1, so the check below shows that a start without a stored value
    // leaves the engine's volume alone.
    engine::AudioListener::SetVolume(0.4f);
    Start();
    EXPECT_EQ(updated, 1);
    EXPECT_FLOAT_EQ(volumeSlider->value(), 1);
    EXPECT_EQ(Find("Audio", "master_volume").OverrideValue, "");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
    int quality = -1;
    ASSERT_TRUE(OptionsController::GetOptionValue("texture_quality", quality));
    // Nothing is stored, so the look-up falls back to the option's default.
    EXPECT_EQ(quality, 3);
    // Starting does not create the file; that takes an apply.
    EXPECT_EQ(ReadSettings(), "<missing>");
}

TEST_F(OptionsTest, ARestartKeepsThePlayersOptionsEvenUnderANameWithQuotes) {
    volume = MakeSlider("VolumeSlider", 1);
    volumeSlider = volume->slider.Get();
    // A name that would end a pasted XPath literal either way.
    sections = {{"Audio", {Option("it's \"loud\"", volume, Type::Volume, "1")}}};
    Start();
    volume->SetValue("0.75");  // the player's change
    options->ApplyOptions();
    Step();

    // Both objects are gone after the step, before new ones with the same names are built. Only
    // the file can carry the player's value across.
    engine::Destroy(&options->gameObject());
    engine::Destroy(&volume->gameObject());
    Step();
    // The volume is global and still 0.75 from the apply. Without this reset a failed restore
    // would go unnoticed.
    engine::AudioListener::SetVolume(1);
    volume = MakeSlider("VolumeSlider", 1);
    volumeSlider = volume->slider.Get();
    sections = {{"Audio", {Option("it's \"loud\"", volume, Type::Volume, "1")}}};
    Start();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    EXPECT_FLOAT_EQ(volumeSlider->value(), 0.75f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.75f);
}

struct BadFileCase {
    const char* name;
    const char* text;
};

class OptionsBadFileTest : public OptionsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(OptionsBadFileTest, LogsOneErrorNamingTheFileKeepsTheDefaultsAndTheNextApplyWritesAGoodFile) {
    BuildKit();
    WriteSettings(GetParam().text);
    engine::AudioListener::SetVolume(0.4f);
    Start();

    ASSERT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    EXPECT_NE(logs.Errors()[0].find(SettingsPath().generic_string()), std::string::npos) << logs.Errors()[0];
    // A rejected file means no update event from the start, whereas a start with no file at all
    // raises one.
    EXPECT_EQ(updated, 0);
    EXPECT_FLOAT_EQ(volumeSlider->value(), 1);
    EXPECT_TRUE(vsync->isOn);
    // In two of the cases a readable volume of 0.2 stands before the fault. It must be dropped
    // too: nothing is restored from a file that fails as a whole.
    EXPECT_EQ(Find("Audio", "master_volume").OverrideValue, "");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);

    options->ApplyOptions();
    Step();
    pugi::xml_document doc;
    ASSERT_TRUE(engine::Xml::Parse(ReadSettings(), doc));
    // The new file holds the authored 1, so a 0.2 from the rejected file has not leaked into it.
    EXPECT_STREQ(doc.select_node("//Option[@Name='master_volume']/@Value").attribute().value(), "1");
}

// The first text leaves Audio unclosed. The last is well-formed XML, but one option has no Value,
// and that is enough to reject the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionsBadFileTest,
    ::testing::Values(BadFileCase{"not well formed", "<Settings><Audio><Option Name=\"master_volume\" Value=\"0.2\"/></Settings>"},
                      BadFileCase{"empty file", ""},
                      BadFileCase{"option without value",
                                  "<Settings><Audio><Option Name=\"master_volume\" Value=\"0.2\"/>"
                                  "<Option Name=\"vsync\"/></Audio></Settings>"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(OptionsTest, AStoredValueItsWidgetCannotTakeIsLoggedAndThatOptionKeepsItsDefault) {
    BuildKit();
    WriteSettings(
        "<Settings><Audio><Option Name=\"master_volume\" Value=\"loud\" /></Audio><Graphics>"
        "<Option Name=\"vsync\" Value=\"False\" /><Option Name=\"texture_quality\" Value=\"9\" /></Graphics></Settings>");
    Start();
    // One error for each bad value. Unlike a malformed file, which is rejected whole, a bad value
    // costs just its own option, and the update event is still raised.
    EXPECT_EQ(logs.Errors().size(), 2u) << logs.Dump();
    EXPECT_TRUE(logs.Contains("\"loud\" is not a value of the option \"master_volume\"")) << logs.Dump();
    EXPECT_TRUE(logs.Contains("\"9\" is not a value of the option \"texture_quality\"")) << logs.Dump();
    EXPECT_EQ(updated, 1);
    EXPECT_FLOAT_EQ(volumeSlider->value(), 1);
    EXPECT_EQ(textureDropdown->value(), 3);
    EXPECT_EQ(Find("Graphics", "texture_quality").OverrideValue, "");
    EXPECT_FALSE(vsync->isOn);  // the good one is restored
    EXPECT_EQ(Quality::vSyncCount(), 0);
}

// ---- Applying ----------------------------------------------------------------------------------

struct RealtimeCase {
    const char* name;
    OptionObject::OptionType type;
    const char* value;
    int expected;  // samples or mipmap limit
};

class OptionsRealtimeTest : public OptionsTest, public ::testing::WithParamInterface<RealtimeCase> {};

TEST_P(OptionsRealtimeTest, MapsTheOptionValueToTheEngineSetting) {
    const RealtimeCase& c = GetParam();
    // No sections are set, so the engine setting checked below comes from the direct call and not
    // from a widget or a file.
    Start();
    ASSERT_TRUE(options->ApplyOptionRealtime(c.type, c.value));
    const int actual = c.type == Type::Antialiasing ? Quality::antiAliasing() : Quality::globalTextureMipmapLimit();
    EXPECT_EQ(actual, c.expected);
}

// Antialiasing index n above 0 gives 2 to the power n samples, 0 turns it off, and 5 ends at 8.
// Texture quality q gives the limit 3 - q but not less than 0: 3 gives 0, 0 gives 3, and 7 gives 0
// instead of -4.
INSTANTIATE_TEST_SUITE_P(
    Quality, OptionsRealtimeTest,
    ::testing::Values(RealtimeCase{"aa 0 off", Type::Antialiasing, "0", 0}, RealtimeCase{"aa 1 is 2", Type::Antialiasing, "1", 2},
                      RealtimeCase{"aa 2 is 4", Type::Antialiasing, "2", 4}, RealtimeCase{"aa 3 is 8", Type::Antialiasing, "3", 8},
                      RealtimeCase{"aa 5 unexpected is 8", Type::Antialiasing, "5", 8},
                      RealtimeCase{"texture 3 full size", Type::TextureQuality, "3", 0},
                      RealtimeCase{"texture 0 limit 3", Type::TextureQuality, "0", 3},
                      RealtimeCase{"texture 7 limit 0", Type::TextureQuality, "7", 0}),
    [](const ::testing::TestParamInfo<RealtimeCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(OptionsTest, AnUnchangedApplyWritesTheSameValuesAndTouchesNothingInTheEngine) {
    BuildKit();
    Start();
    // These engine values are set behind the options' back. An apply that sent unchanged options
    // to the engine would overwrite them.
    engine::AudioListener::SetVolume(0.3f);
    Quality::SetVSyncCount(0);
    Quality::SetAntiAliasing(4);
    Quality::SetGlobalTextureMipmapLimit(1);
    options->ApplyOptions();
    Step();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    EXPECT_EQ(Quality::vSyncCount(), 0);
    EXPECT_EQ(Quality::antiAliasing(), 4);
    EXPECT_EQ(Quality::globalTextureMipmapLimit(), 1);
    // The apply writes the file from the widgets, yet an unchanged option does not gain an
    // OverrideValue by it.
    EXPECT_EQ(Find("Audio", "master_volume").OverrideValue, "");
    EXPECT_NE(ReadSettings().find("<Option Name=\"vsync\" Value=\"True\" />"), std::string::npos);

    // Only what the player changed goes to the engine.
    volume->SetValue("0.5");
    EXPECT_TRUE(Find("Audio", "master_volume").IsChanged);
    // No step follows: the engine's volume, the OverrideValue and the cleared IsChanged flag are
    // expected as soon as the call returns.
    options->ApplyOptions();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_EQ(Find("Audio", "master_volume").OverrideValue, "0.5");
    EXPECT_FALSE(Find("Audio", "master_volume").IsChanged);
    // The other options were not changed, so their engine values stay as set by hand above.
    EXPECT_EQ(Quality::vSyncCount(), 0);
    EXPECT_EQ(Quality::antiAliasing(), 4);
}

TEST_F(OptionsTest, AValueItsKindCannotConvertStopsTheApplyBeforeTheFileAndTheEvent) {
    auto* toggle = Spawn("Toggle")->AddComponent<ToggleUI>();
    BuildKit();
    // A toggle wrongly bound to a volume option: "True" is no volume.
    sections[0].OptionObjects.push_back(Option("second_volume", toggle, Type::Volume, "1"));
    Start();
    volume->SetValue("0.5");
    // The toggle is marked as selected before the navigation that turns it on; its value is then
    // the text True named in the log below.
    toggle->isSelected = true;
    toggle->OnNavigate(1);
    // Drops the count from the start, so that only an event from the apply could raise it.
    updated = 0;
    options->ApplyOptions();
    Step();
    EXPECT_TRUE(logs.Contains("\"True\" is not a value of a Volume option")) << logs.Dump();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);  // the option before it was applied
    // The volume applied earlier is not rolled back; the failure holds back just the event and the
    // file.
    EXPECT_EQ(updated, 0);
    EXPECT_EQ(ReadSettings(), "<missing>");
}

TEST_F(OptionsTest, ARootWithoutSectionsIsNotWrittenAndTheOldFileStays) {
    WriteSettings("<Settings><Old /></Settings>");
    Start();
    options->ApplyOptions();
    Step();
    EXPECT_EQ(ReadSettings(), "<Settings><Old /></Settings>");
    EXPECT_TRUE(files.empty());
    // The event comes from both the start and the apply, even though the apply had nothing to
    // write.
    EXPECT_EQ(updated, 2);
}

TEST_F(OptionsTest, EffectOptionsSwitchTheVolumesOwnProfileCopyOnlyForEffectsItHas) {
    auto shared = engine::PostProcessProfile::Create("Shared");
    // Bloom is in the profile but off, and Grain is missing, which gives one effect to switch and
    // one to pass over.
    shared->AddSettings<engine::Bloom>()->enabled = false;
    auto* volumeObject = Spawn("PostProcess");
    auto* post = volumeObject->AddComponent<engine::Volume>();
    post->sharedProfile = shared;
    auto* object = Spawn("GameManager");
    // Inactive until postProcessing is set, so the controller does not wake without its volume.
    object->SetActive(false);
    options = object->AddComponent<OptionsController>();
    options->postProcessing = post;
    object->SetActive(true);
    Step(3);

    // Letter case does not matter: TRUE and true both convert.
    ASSERT_TRUE(options->ApplyOptionRealtime(Type::PostBloom, "TRUE"));
    ASSERT_TRUE(options->ApplyOptionRealtime(Type::PostGrain, "true"));
    engine::Bloom* own = post->profile()->TryGetSettings<engine::Bloom>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->enabled);
    EXPECT_TRUE(own->enabledOverride);
    EXPECT_FALSE(shared->TryGetSettings<engine::Bloom>()->enabled);  // the asset is left alone
    // The Grain call above returned true although the profile lacks the effect: the text
    // converted, and nothing was added. False is the answer for a text such as maybe, which does
    // not convert.
    EXPECT_FALSE(post->profile()->HasSettings<engine::Grain>());
    EXPECT_FALSE(options->ApplyOptionRealtime(Type::PostBloom, "maybe"));
}

TEST_F(OptionsTest, TheEngineValuesOfTheKindsReadBackAsOptionTexts) {
    // Supplied smallest first. The current 1280x720 reading back as index 1 shows that indexes
    // refer to the controller's own order, not to this one.
    engine::Screen::SetSupportedResolutions({{1280, 720, 60}, {1920, 1080, 60}});
    engine::Screen::SetCurrent({1280, 720, 60}, Mode::FullScreenWindow);
    Start(OptionsController::PlatformMode::Computer);
    engine::AudioListener::SetVolume(0.5f);
    // Reading back reverses the mapping used when applying: 2 samples give index 1 and 8 give 3,
    // while mipmap limit 0 gives quality 3 and limit 2 gives 1.
    Quality::SetAntiAliasing(2);
    Quality::SetGlobalTextureMipmapLimit(0);
    Quality::SetVSyncCount(0);
    EXPECT_EQ(options->GetOptionDefault(Type::Volume), "0.5");
    EXPECT_EQ(options->GetOptionDefault(Type::Antialiasing), "1");
    EXPECT_EQ(options->GetOptionDefault(Type::TextureQuality), "3");
    EXPECT_EQ(options->GetOptionDefault(Type::VSync), "False");
    EXPECT_EQ(options->GetOptionDefault(Type::Fullscreen), "1");
    EXPECT_EQ(options->GetOptionDefault(Type::Resolution), "1");  // largest first
    EXPECT_EQ(options->GetOptionDefault(Type::PostBloom), "False");  // no volume
    // Custom has no engine value to read, which is told apart from an empty text by nullopt.
    EXPECT_EQ(options->GetOptionDefault(Type::Custom), std::nullopt);
    Quality::SetAntiAliasing(8);
    Quality::SetGlobalTextureMipmapLimit(2);
    EXPECT_EQ(options->GetOptionDefault(Type::Antialiasing), "3");
    EXPECT_EQ(options->GetOptionDefault(Type::TextureQuality), "1");
}

// ---- Screen ------------------------------------------------------------------------------------

class OptionsScreenTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        // 1280x720 comes at two refresh rates but must be listed once.
        engine::Screen::SetSupportedResolutions({{1280, 720, 60}, {1280, 720, 75}, {1920, 1080, 60}});
        engine::Screen::SetCurrent({1920, 1080, 60}, Mode::Windowed);
        // Three entries against two listed resolutions: index 2 is valid for the dropdown but not
        // for the controller, which a test below depends on.
        resolution = MakeDropdown("ResolutionDropdown", {"1920x1080", "1280x720", "640x480"}, 0);
        sections = {{"Screen", {Option("resolution", resolution, Type::Resolution, "0")}}};
    }
    DropdownUI* resolution = nullptr;
};

TEST_F(OptionsScreenTest, ResolutionsAreListedLargestFirstWithoutRepeatsAndAResolutionOnlyChangeKeepsTheMode) {
    Start(OptionsController::PlatformMode::Computer);
    ASSERT_EQ(options->resolutions.size(), 2u);
    // The refresh rate is held as 0, so sizes that differ only in rate become equal and collapse
    // into one entry.
    EXPECT_EQ(options->resolutions[0], (ScreenResolution{1920, 1080, 0}));
    EXPECT_EQ(options->resolutions[1], (ScreenResolution{1280, 720, 0}));

    resolution->SetValue("1");
    options->ApplyOptions();
    EXPECT_EQ(engine::Screen::width(), 1920);  // at the end of the frame
    Step();
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    EXPECT_EQ(engine::Screen::fullScreenMode(), Mode::Windowed);
    // Neither field holds a choice any more once the change is made, since 0 and 1 are real
    // choices and -1 is not.
    EXPECT_EQ(options->resolutionIndex, -1);
    EXPECT_EQ(options->fullScreenMode, -1);
}

TEST_F(OptionsScreenTest, AResolutionIndexOutsideTheListIsIgnoredWithALog) {
    WriteSettings("<Settings><Screen><Option Name=\"resolution\" Value=\"2\" /></Screen></Settings>");
    Start(OptionsController::PlatformMode::Computer);
    EXPECT_TRUE(logs.Contains("Resolution 2 is not in the list of 2")) << logs.Dump();
    EXPECT_EQ(engine::Screen::width(), 1920);
    // A screen change lands at the end of the frame, so an unchanged width alone would not rule
    // out one still waiting.
    EXPECT_FALSE(engine::Screen::HasPendingChange());

    // A full-screen choice still lands beside an unusable index.
    options->ApplyResolution(7, 1);
    Step();
    // Index 7 leaves the size as it was, while mode 1 still takes effect as a full-screen window.
    EXPECT_EQ(engine::Screen::width(), 1920);
    EXPECT_EQ(engine::Screen::fullScreenMode(), Mode::FullScreenWindow);
}

// ---- Look-ups ----------------------------------------------------------------------------------

TEST_F(OptionsTest, TheFirstOptionWithExactlyThePrefixAnswers) {
    // The longer name stands first, so a match on the beginning of the name would wrongly answer
    // 9. The same name again in More, with 2, shows that the earlier section wins.
    sections = {{"Controls", {Option("mouse_sensitivity_x", nullptr, Type::Custom, "9"), Option("mouse_sensitivity", nullptr, Type::Custom, "1.5")}},
                {"More", {Option("mouse_sensitivity", nullptr, Type::Custom, "2")}}};
    Start();
    float value = -1;
    ASSERT_TRUE(OptionsController::GetOptionValue("mouse_sensitivity", value));
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_FALSE(OptionsController::GetOptionValue("mouse", value));  // a name's start is not the name
    // A failed look-up sets the output to 0 and does not leave the earlier 1.5 in it.
    EXPECT_FLOAT_EQ(value, 0);
    // This look-up stays inside the named section: it finds More's own 2, and gives null for a
    // name that only Controls has.
    EXPECT_EQ(OptionsController::GetOptionBehaviour("More", "mouse_sensitivity")->DefaultValue, "2");
    EXPECT_EQ(OptionsController::GetOptionBehaviour("More", "mouse_sensitivity_x"), nullptr);
}

// ---- Tabs --------------------------------------------------------------------------------------

class OptionsTabsTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        Spawn("EventSystem")->AddComponent<engine::EventSystem>();
        menu = Spawn("Menu")->AddComponent<MenuController>();
        // Navigation is ignored while this is false, so the wrap test could not move at all
        // without it.
        menu->optionsShown = true;
        // The controller starts with no tabs. They are added directly afterwards, and SelectTab(0)
        // then brings their contents and buttons into a known state.
        Start();
        for (int i = 0; i < 3; ++i) {
            TabViewData tab;
            engine::GameObject* contents = Spawn("Tab" + std::to_string(i));
            tab.TabContents = contents;
            tab.ButtonToSelect = Spawn("TabButton" + std::to_string(i))->AddComponent<UITabButton>();
            tab.FirstOption = Spawn("First" + std::to_string(i), contents)->AddComponent<engine::Button>();
            options->optionTabs.push_back(tab);
        }
        options->SelectTab(0);
        Step();
    }
    // The index must be that of an existing tab, since it is not checked.
    bool Shown(int i) const { return options->optionTabs[static_cast<size_t>(i)].TabContents.Get()->activeSelf(); }
    MenuController* menu = nullptr;
};

TEST_F(OptionsTabsTest, NavigationWrapsAtBothEndsAndFocusesTheTabsFirstOption) {
    // One back from tab 0 wraps to 2, the last of three, and one forward from there wraps to 0. A
    // step of 0 stays where it is.
    options->NavigateTab(-1);
    EXPECT_EQ(options->currentTab, 2);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(options->optionTabs[2].ButtonToSelect.Get()->holdColor);
    EXPECT_FALSE(options->optionTabs[0].ButtonToSelect.Get()->holdColor);
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &options->optionTabs[2].FirstOption.Get()->gameObject());
    options->NavigateTab(1);
    EXPECT_EQ(options->currentTab, 0);
    options->NavigateTab(1);
    EXPECT_EQ(options->currentTab, 1);
    options->NavigateTab(0);
    EXPECT_EQ(options->currentTab, 1);
    // A direct selection does not wrap as navigation does: index 3 with three tabs changes
    // nothing.
    options->SelectTab(3);  // beyond the last
    EXPECT_EQ(options->currentTab, 1);
}

TEST_F(OptionsTabsTest, NavigationIsIgnoredWhileTheOptionsAreHiddenOrARebindIsPending) {
    menu->optionsShown = false;
    options->NavigateTab(1);
    EXPECT_EQ(options->currentTab, 0);
    // Shown again before the rebind is set, so the second check tests the pending rebind alone.
    // Moving by -1 would otherwise end on tab 2.
    menu->optionsShown = true;
    menu->rebindPending = true;
    options->NavigateTab(-1);
    EXPECT_EQ(options->currentTab, 0);
    EXPECT_TRUE(Shown(0));
}

}  // namespace
