/*
 * Tests two UI components on simulated objects, with no real screen or translation table behind
 * them. The scaler part installs a fake screen, builds a panel while it is inactive, and reads the
 * panel's local scale right after activation. The translator part sets the fields of a component
 * beside a label and lets one step run its start, or loads the component from JSON and inspects
 * the field. In both parts the inputs must be in place before the component wakes or starts,
 * because that is when it reads them.
 */
#include "Sdk/UI/Canvas/Scripts/ResolutionScaler.h"
#include "Sdk/UI/Canvas/Scripts/StyledTextTranslator.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/TextLabel.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Brisel::Sdk::UI::Canvas::Scripts::ResolutionScaler;
using Brisel::Sdk::UI::Canvas::Scripts::StyledTextTranslator;

struct ScreenCase {
    std::string name;
    int width;
    int height;
    bool tablet;
};

class ResolutionScalerTest : public testhost::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

// The panel stays inactive while its fields are filled, so activation is the moment the scaler
// first acts. No step is run before the check, which means the scale must be applied during
// SetActive itself.
TEST_P(ResolutionScalerTest, TakesTheTabletOrPhoneScaleOnceWhenCreated) {
    const ScreenCase& c = GetParam();
    engine::SimulatedApplication::Info screen;
    screen.screenWidth = c.width;
    screen.screenHeight = c.height;
    // The fake screen has to be installed before the panel is activated, since the choice between
    // the two scales depends on its width and height.
    engine::Application::Install(std::make_unique<engine::SimulatedApplication>(screen));

    engine::GameObject* panel = Spawn("Panel");
    panel->SetActive(false);
    panel->AddComponent<engine::RectTransform>();
    auto* scaler = panel->AddComponent<ResolutionScaler>();
    scaler->tabletScale = {0.7f, 0.8f};
    scaler->phoneScale = {1.2f, 1.3f};
    panel->SetActive(true);

    const engine::Vector3 expected = c.tablet ? engine::Vector3{0.7f, 0.8f, 0} : engine::Vector3{1.2f, 1.3f, 0};
    EXPECT_EQ(panel->transform().localScale(), expected);
    // Both fields now hold a value that neither branch used before, so a second scaling would show
    // as 5 whichever one was picked.
    scaler->phoneScale = scaler->tabletScale = {5, 5};
    scaler->Scale();
    EXPECT_EQ(panel->transform().localScale(), expected) << "scaled once only";
}

// Height divided by width separates the cases: 2400 / 1080 is about 2.22 and 1500 / 1000 is
// exactly 1.5, both phones, while 2048 / 1536 is about 1.33 and 1080 / 2400 is 0.45, both tablets.
INSTANTIATE_TEST_SUITE_P(Screens, ResolutionScalerTest,
                         ::testing::Values(ScreenCase{"TallPhonePortrait", 1080, 2400, false},
                                           ScreenCase{"PhoneAtTheBound", 1000, 1500, false},
                                           ScreenCase{"TabletPortrait", 1536, 2048, true},
                                           ScreenCase{"AnyLandscape", 2400, 1080, true}),
                         [](const auto& info) { return info.param.name; });

struct TextCase {
    std::string name;
    std::string phraseCode;
    // No value and an empty string are different inputs: the first ends as "%none%", the second as
    // an empty label.
    std::optional<std::string> defaultValue;
    std::string expected;
};

class StyledTextTranslatorTest : public testhost::EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StyledTextTranslatorTest, FillsTheLabelAtStart) {
    const TextCase& c = GetParam();
    engine::GameObject* title = Spawn("Title");
    auto* label = title->AddComponent<engine::TextLabel>();
    label->SetText("authored");
    auto* translator = title->AddComponent<StyledTextTranslator>();
    // Reset binds the text reference to the label on the same object, so the label must be added
    // first.
    translator->Reset();
    EXPECT_EQ(translator->text.Get(), label);
    translator->phraseCode = c.phraseCode;
    translator->defaultValue = c.defaultValue;
    Step();
    EXPECT_EQ(label->text(), c.expected);
}

// Phrases named here are in no table, so the translation is always missing.
INSTANTIATE_TEST_SUITE_P(
    Phrases, StyledTextTranslatorTest,
    ::testing::Values(TextCase{"NoPhraseTakesTheDefault", "", "Play", "Play"},
                      TextCase{"NoPhraseAndNoDefault", "", std::nullopt, "%none%"},
                      TextCase{"MissingPhraseTakesTheDefault", "Menu.NoSuchPhrase", "Play", "Play"},
                      TextCase{"MissingPhraseAndAnEmptyDefault", "Menu.NoSuchPhrase", "", ""},
                      TextCase{"MissingPhraseAndNoDefault", "Menu.NoSuchPhrase", std::nullopt, "%none%"}),
    [](const auto& info) { return info.param.name; });

class StyledTextTranslatorDataTest : public testhost::EngineTest {};

// The loader must keep null, absent, empty and wrongly typed defaults apart, because the component
// later shows different text for no default and for an empty one.
TEST_F(StyledTextTranslatorDataTest, NullOrAbsentDefaultIsNoneAndAnEmptyTextStaysText) {
    const engine::JsonValue doc = engine::JsonValue::parse(R"({"objects": [
        {"id": 1, "name": "Null", "components": [{"type": "StyledTextTranslator", "fields": {"defaultValue": null}}]},
        {"id": 2, "name": "Absent", "components": [{"type": "StyledTextTranslator", "fields": {"phraseCode": "A.B"}}]},
        {"id": 3, "name": "Empty", "components": [{"type": "StyledTextTranslator", "fields": {"defaultValue": ""}}]},
        {"id": 4, "name": "Wrong", "components": [{"type": "StyledTextTranslator", "fields": {"defaultValue": 5}}]}]})");
    engine::Scene& scene = NewScene("Texts");
    const engine::LoadReport report = engine::SceneLoader::LoadJson(doc, "Texts.json", scene);
    auto value = [&](const char* name) {
        return scene.Find(name, true)->GetComponent<StyledTextTranslator>()->defaultValue;
    };
    EXPECT_EQ(value("Null"), std::nullopt);
    EXPECT_EQ(value("Absent"), std::nullopt);
    EXPECT_EQ(value("Empty"), std::optional<std::string>(""));
    EXPECT_EQ(value("Wrong"), std::nullopt);
    // The one error belongs to the number 5 given for a text field. That object still gets its
    // component, with the default left unset, and the null and absent fields are not errors.
    EXPECT_EQ(report.errors.size(), 1u);
}

}  // namespace
