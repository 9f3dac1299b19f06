/*
 * Loads input action assets from a file or from literal JSON and checks both the good path and the
 * failures. The bundled asset must give the expected maps, actions and bindings. Input that is
 * malformed, oversized or absent must give a null asset and one error line per call. The tests
 * share a fixture that records error messages from the log, so each test reads back what the
 * loader reported. A separate parameterized suite needs no log and checks which control paths are
 * known.
 */
#include "Engine/Input/InputActionAsset.h"

#include "Engine/Core/Log.h"
#include "Engine/Input/InputControlNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Captures error lines for the duration of a test.
class InputActionAssetTest : public ::testing::Test {
protected:
    // The listener captures this, so it must not outlive the fixture; TearDown removes it by
    // token. Messages of other levels are dropped, so the tests can assert an exact number of
    // errors.
    void SetUp() override {
        token = engine::AddLogListener([this](const engine::LogMessage& m) {
            if (m.level == engine::LogLevel::Error) errors.push_back(m.text);
        });
    }
    void TearDown() override { engine::RemoveLogListener(token); }

    // Messages in the order they were logged. Tests assert the size before they index, because an
    // empty list would make errors[0] invalid.
    std::vector<std::string> errors;
    int token = 0;
};

// Maps and actions are compared by position, so reordering them in the JSON fails this test just
// as a rename does.
TEST_F(InputActionAssetTest, BundledAssetHoldsEveryActionInItsMap) {
    auto asset = engine::InputActionAsset::LoadFile(std::string(SHIPWRECK_ASSETS_DIR) + "/Input/InputActions.json");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(errors.empty());
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Default", {"Move", "Jump", "Run", "Crouch", "Prone", "Zoom", "Use", "Examine", "Fire", "Reload", "LeanLeft",
                     "LeanRight", "Light", "Pause", "Inventory", "Shortcut1", "Shortcut2", "Shortcut3", "Shortcut4"}},
        {"PlayerExtra", {"Look", "Scroll", "MousePosition"}},
        {"UI", {"Navigate", "NavigateAlt", "NavigateTab", "MoveInvItem", "Submit", "Apply", "Cancel"}},
    };
    // The size checks use ASSERT because the loops below index the asset with positions taken from
    // the expected list.
    ASSERT_EQ(asset->Maps().size(), expected.size());
    for (size_t m = 0; m < expected.size(); ++m) {
        const auto& map = *asset->Maps()[m];
        EXPECT_EQ(map.Name(), expected[m].first);
        ASSERT_EQ(map.Actions().size(), expected[m].second.size()) << map.Name();
        for (size_t a = 0; a < expected[m].second.size(); ++a) {
            const auto& action = *map.Actions()[a];
            EXPECT_EQ(action.Name(), expected[m].second[a]);
            // Each flag is gathered over all bindings of the action, so one binding in a group is
            // enough to set it.
            bool pc = false, xbox = false, phone = false;
            for (const auto& b : action.Bindings()) {
                pc = pc || b.HasGroup("PC");
                xbox = xbox || b.HasGroup("Xbox");
                // The phone plays through on-screen controls: every phone binding names a
                // control of the virtual pad or of the touch screen.
                if (b.HasGroup("Phone")) {
                    phone = true;
                    // rfind with start position 0 can match only at index 0, which makes it a test
                    // for the prefix.
                    EXPECT_TRUE(b.path.rfind("<Gamepad>/", 0) == 0 || b.path.rfind("<Touchscreen>/", 0) == 0) << b.path;
                    EXPECT_TRUE(engine::InputControlNames::IsKnownControlPath(b.path)) << b.path;
                }
            }
            EXPECT_TRUE(pc) << action.Name();
            // The inventory shortcuts are number keys only: the d-pad carries other actions and the
            // phone picks items on its item bar.
            const bool shortcut = action.Name().rfind("Shortcut", 0) == 0;
            // The equality works in both directions: a shortcut with a phone binding fails, and so
            // does any other action without one.
            EXPECT_EQ(phone, !shortcut) << action.Name();
            // Scroll, MousePosition and the shortcuts are merely excused from having an Xbox
            // binding; one that has it still passes.
            if (action.Name() != "Scroll" && action.Name() != "MousePosition" && !shortcut) {
                EXPECT_TRUE(xbox) << action.Name();
            }
        }
    }
    const engine::InputAction* move = asset->FindAction("Default/Move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->ValueKind(), engine::InputValueKind::Vector2);
    // A composite head and its parts sit in one flat list. Move has the head at 0 and the "up"
    // part at 1, and a binding's index field equals its position in that list.
    EXPECT_TRUE(move->Bindings()[0].isComposite);
    EXPECT_EQ(move->Bindings()[1].NameWithoutParameters(), "up");
    EXPECT_EQ(move->Bindings()[1].index, 1);
    EXPECT_EQ(asset->FindAction("PlayerExtra/Look")->Bindings()[0].path, "<Mouse>/delta");
    // A bare action name is looked up across the maps and must give the same object as the lookup
    // with a map name.
    EXPECT_EQ(asset->FindAction("Look"), asset->FindAction("PlayerExtra", "Look"));
    // A map prefix restricts the search: Move exists in Default, yet asking for it in UI gives
    // null. An unknown map also gives null.
    EXPECT_EQ(asset->FindAction("UI/Move"), nullptr);
    EXPECT_EQ(asset->FindAction("Nope/Move"), nullptr);
}

// One malformed document and a fragment its error line must contain. The name goes unchanged into
// the gtest case name, so it may hold only letters, digits and underscores.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* place;  // expected in the error line
};

class InputActionAssetBrokenTest : public InputActionAssetTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(InputActionAssetBrokenTest, IsReportedWithFileAndPlace) {
    const BrokenCase& c = GetParam();
    // The second argument is only a label for the error line; the JSON comes from the string.
    EXPECT_EQ(engine::InputActionAsset::FromJson(c.text, "Broken.json"), nullptr);
    // One broken document must give one line, not a chain of follow-up errors. ASSERT also
    // protects the errors[0] reads below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
}

// Places are either a parser position or a path through the lists. In the syntax case the text up
// to "A" with its closing quote fills 23 columns and the first comma is column 24, so the
// unexpected second comma is column 25. 1e400 exceeds the double range (about 1.8e308), so the
// parser refuses it before the type of "path" is ever checked.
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
                   "maps[0].actions[1]: second action named \"J\""},
        BrokenCase{"number_beyond_double",
                   "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\", \"bindings\": [{\"path\": 1e400}]}]}]}",
                   "number overflow"},
        BrokenCase{"map_name_not_text", "{\"maps\": [{\"name\": {\"x\": 1}}]}", "maps[0]: \"name\" is not a text"},
        BrokenCase{"maps_not_a_list", "{\"maps\": 7}", "\"maps\" is not a list"},
        BrokenCase{"flag_not_bool",
                   "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\", \"bindings\": [{\"isComposite\": 1}]}]}]}",
                   "\"isComposite\" is not true or false"},
        BrokenCase{"action_not_object", "{\"maps\": [{\"name\": \"A\", \"actions\": [\"J\"]}]}",
                   "maps[0].actions[0]: not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value quoted in an error line is cut short; the parser's message too.
TEST_F(InputActionAssetTest, LongValuesAreCutShortInTheErrorLine) {
    // The same long text takes two routes: first as an unknown type in valid JSON, then inside a
    // string that never ends, which fails in the parser.
    const std::string huge(100000, 'q');
    EXPECT_EQ(engine::InputActionAsset::FromJson(
                  "{\"maps\": [{\"name\": \"A\", \"actions\": [{\"name\": \"J\", \"type\": \"" + huge + "\"}]}]}", "Long.json"),
              nullptr);
    EXPECT_EQ(engine::InputActionAsset::FromJson("{\"maps\": [\"" + huge, "Open.json"), nullptr);
    // One error per call, in call order, so errors[0] below belongs to the unknown type.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) EXPECT_LT(e.size(), 400u) << e.substr(0, 400);
    // The line gives the full length of the value although it shows only a piece of it.
    EXPECT_NE(errors[0].find("100000 bytes"), std::string::npos) << errors[0].substr(0, 400);
}

TEST_F(InputActionAssetTest, AFileFarBeyondAnyAssetIsNotRead) {
    const auto path = std::filesystem::temp_directory_path() / "shipwreck-huge-input-actions.json";
    {
        // The inner block destroys the stream, which flushes and closes the file before LoadFile
        // opens it. The padding is whitespace between JSON tokens, so the text stays well formed
        // and only its size, above 2 MiB, is unusual.
        std::ofstream out(path, std::ios::binary);
        out << "{\"maps\": [{\"name\": \"A\"}]" << std::string(2 * 1024 * 1024, ' ') << "}";
    }
    EXPECT_EQ(engine::InputActionAsset::LoadFile(path), nullptr);
    // Deleted before the ASSERT below, which would leave the test early and keep the file on disk.
    std::filesystem::remove(path);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 400u);
}

// Which paths name a control some device has; the bindings-file reader keeps only those.
struct ControlPathCase {
    const char* name;
    const char* path;
    bool known;
};

// Plain TestWithParam without the log fixture, since only the returned bool is checked.
class KnownControlPathTest : public ::testing::TestWithParam<ControlPathCase> {};

TEST_P(KnownControlPathTest, NamesAControlOfItsLayout) {
    EXPECT_EQ(engine::InputControlNames::IsKnownControlPath(GetParam().path), GetParam().known) << GetParam().path;
}

// A control is looked up within its own layout: touchpadButton is known for DualShockGamepad but
// not for the generic Gamepad. Matching is case sensitive, so "e" is a key and "E" is not. A path
// lacking either the layout or the control is unknown, and so is "null", the text that unbinds a
// binding.
INSTANTIATE_TEST_SUITE_P(
    Paths, KnownControlPathTest,
    ::testing::Values(ControlPathCase{"Key", "<Keyboard>/e", true}, ControlPathCase{"MouseButton", "<Mouse>/leftButton", true},
                      ControlPathCase{"GenericPad", "<Gamepad>/buttonSouth", true},
                      ControlPathCase{"StickPart", "<Gamepad>/leftStick/up", true},
                      ControlPathCase{"XInputDpad", "<XInputController>/dpad/right", true},
                      ControlPathCase{"DualShockTouchpad", "<DualShockGamepad>/touchpadButton", true},
                      ControlPathCase{"TouchDelta", "<Touchscreen>/delta", true},
                      ControlPathCase{"TouchpadOnGenericPad", "<Gamepad>/touchpadButton", false},
                      ControlPathCase{"UnknownLayout", "<Foo>/bar", false},
                      ControlPathCase{"UnknownKey", "<Keyboard>/notAKey", false},
                      ControlPathCase{"CaseMatters", "<Keyboard>/E", false},
                      ControlPathCase{"NoControl", "<Keyboard>/", false}, ControlPathCase{"NoLayout", "buttonSouth", false},
                      ControlPathCase{"Unbound", "null", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputActionAssetTest, MissingFileIsReported) {
    // Nothing in this test creates the file, so LoadFile has to fail on opening it and name the
    // full path in its error.
    const auto path = std::filesystem::temp_directory_path() / "shipwreck-no-such-input-actions.json";
    EXPECT_EQ(engine::InputActionAsset::LoadFile(path), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos);
}

}  // namespace
