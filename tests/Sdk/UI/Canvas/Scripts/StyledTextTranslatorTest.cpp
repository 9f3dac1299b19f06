/*
 * Checks which text a translator component puts into its label and how its default value is read
 * from scene data. The parameterised test sets the fields in code, then runs one step so that the
 * component's start replaces the authored text. The data test loads four objects from JSON and
 * reads only the stored default, without starting them. Together they keep "no default" distinct
 * from "empty default" from the file through to the label.
 */
#include "Sdk/UI/Canvas/Scripts/StyledTextTranslator.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/UI/TextLabel.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Brisel::Sdk::UI::Canvas::Scripts::StyledTextTranslator;

struct TextCase {
    std::string name;
    std::string phraseCode;
    std::optional<std::string> defaultValue;
    std::string expected;
};

class StyledTextTranslatorTest : public testhost::EngineTest, public ::testing::WithParamInterface<TextCase> {};

// The label begins with "authored", a text no case expects, so a translator that does nothing
// fails every case.
TEST_P(StyledTextTranslatorTest, FillsTheLabelAtStart) {
    const TextCase& c = GetParam();
    engine::GameObject* title = Spawn("Title");
    auto* label = title->AddComponent<engine::TextLabel>();
    label->SetText("authored");
    auto* translator = title->AddComponent<StyledTextTranslator>();
    translator->Reset();
    EXPECT_EQ(translator->text.Get(), label);
    // The fields are set before the first step because the label is filled at start.
    translator->phraseCode = c.phraseCode;
    translator->defaultValue = c.defaultValue;
    Step();
    // An empty phrase code and an unknown one end alike: the default is shown if there is one,
    // even an empty one, and "%none%" otherwise.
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

// One document holds all four forms of the field, so a bad value in the last object must not
// disturb the others.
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
    // A number is not converted to the text "5"; the field keeps its unset state.
    EXPECT_EQ(value("Wrong"), std::nullopt);
    // Exactly one error shows that null is an accepted value for this field and that leaving it
    // out is allowed.
    EXPECT_EQ(report.errors.size(), 1u);
}

}  // namespace
