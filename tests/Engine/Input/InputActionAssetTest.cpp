#include "Engine/Input/InputActionAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Core/Log.h"

namespace {

// Captures error lines for the duration of a test.
class InputActionAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        token = engine::AddLogListener([this](const engine::LogMessage& m) {
            if (m.level == engine::LogLevel::Error) errors.push_back(m.text);
        });
    }
    void TearDown() override { engine::RemoveLogListener(token); }

    std::vector<std::string> errors;
    int token = 0;
};

TEST_F(InputActionAssetTest, BundledAssetHoldsEveryActionInItsMap) {
    auto asset = engine::InputActionAsset::LoadFile(std::string(SHIPWRECK_ASSETS_DIR) + "/Input/InputActions.json");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(errors.empty());
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Default", {"Move", "Jump", "Run", "Crouch", "Prone", "Zoom", "Use", "Examine", "Fire", "Reload", "LeanLeft",
                     "LeanRight", "Light", "Pause", "Inventory"}},
        {"PlayerExtra", {"Look", "Scroll", "MousePosition"}},
        {"UI", {"Navigate", "NavigateAlt", "NavigateTab", "MoveInvItem", "Submit", "Apply", "Cancel"}},
    };
    ASSERT_EQ(asset->Maps().size(), expected.size());
    for (size_t m = 0; m < expected.size(); ++m) {
        const auto& map = *asset->Maps()[m];
        EXPECT_EQ(map.Name(), expected[m].first);
        ASSERT_EQ(map.Actions().size(), expected[m].second.size()) << map.Name();
        for (size_t a = 0; a < expected[m].second.size(); ++a) {
            const auto& action = *map.Actions()[a];
            EXPECT_EQ(action.Name(), expected[m].second[a]);
            bool pc = false, xbox = false;
            for (const auto& b : action.Bindings()) {
                pc = pc || b.HasGroup("PC");
                xbox = xbox || b.HasGroup("Xbox");
            }
            EXPECT_TRUE(pc) << action.Name();
            if (action.Name() != "Scroll" && action.Name() != "MousePosition") {
                EXPECT_TRUE(xbox) << action.Name();
            }
        }
    }
    const engine::InputAction* move = asset->FindAction("Default/Move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->ValueKind(), engine::InputValueKind::Vector2);
    EXPECT_TRUE(move->Bindings()[0].isComposite);
    EXPECT_EQ(move->Bindings()[1].NameWithoutParameters(), "up");
    EXPECT_EQ(move->Bindings()[1].index, 1);
    EXPECT_EQ(asset->FindAction("PlayerExtra/Look")->Bindings()[0].path, "<Mouse>/delta");
    EXPECT_EQ(asset->FindAction("Look"), asset->FindAction("PlayerExtra", "Look"));
    EXPECT_EQ(asset->FindAction("UI/Move"), nullptr);
    EXPECT_EQ(asset->FindAction("Nope/Move"), nullptr);
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* place;  // expected in the error line
};

class InputActionAssetBrokenTest : public InputActionAssetTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(InputActionAssetBrokenTest, IsReportedWithFileAndPlace) {
    const BrokenCase& c = GetParam();
    EXPECT_EQ(engine::InputActionAsset::FromJson(c.text, "Broken.json"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputActionAssetBrokenTest,
    ::testing::Values(
        BrokenCase{"syntax", "{\"maps\": [ {\"name\": \"A\",, } ]}", "line 1, column 25"},
        BrokenCase{"truncated", "{\"maps\": [", "parse error"},
        BrokenCase{"no_maps", "{}", "missing \"maps\""},
        BrokenCase{"map_without_name", "{\"maps\": [{\"actions\": []}]}", "maps[0]: missing \"name\""},
        BrokenCase{"bad_type", "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\", \"type\": \"Fancy\"}]}]}",
                   "maps[0].actions[0]: unknown type \"Fancy\""},
        BrokenCase{"path_not_text",
                   "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\", \"bindings\": [{\"path\": 3}]}]}]}",
                   "maps[0].actions[0].bindings[0]: \"path\" is not a text"},
        BrokenCase{"orphan_part",
                   "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\", \"bindings\": [{\"name\": \"up\", "
                   "\"isPartOfComposite\": true}]}]}]}",
                   "bindings[0]: composite part without a composite"},
        BrokenCase{"duplicate_action",
                   "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\"}, {\"name\": \"J\"}]}]}",
                   "maps[0].actions[1]: second action named \"J\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputActionAssetTest, MissingFileIsReported) {
    const auto path = std::filesystem::temp_directory_path() / "shipwreck-no-such-input-actions.json";
    EXPECT_EQ(engine::InputActionAsset::LoadFile(path), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos);
}

}  // namespace
