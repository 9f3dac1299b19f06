/*
 * Builds a keybind row by hand, initializes it with key F and action Use, then checks what the row
 * shows and what it remembers through a rebind. The same body runs once with a display name and
 * once with an empty one, where the action's name is shown instead.
 */
#include "Core/Base/UI/Menu/KeybindUI.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <string>

namespace {

struct InitCase {
    const char* name;
    const char* shownName;
    const char* expected;
};

class KeybindUITest : public testhost::EngineTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(KeybindUITest, ShowsTheNameOrTheActionAndKeepsTheBinding) {
    engine::GameObject* row = Spawn("Row");
    auto* keybind = row->AddComponent<KeybindUI>();
    keybind->ActionNameText = Spawn("Name", row)->AddComponent<engine::Text>();
    engine::GameObject* buttonObject = Spawn("Button", row);
    keybind->KeybindButton = buttonObject->AddComponent<engine::Button>();
    auto* label = Spawn("Label", buttonObject)->AddComponent<engine::Text>();

    keybind->Initialize("F", "Use", GetParam().shownName);
    EXPECT_EQ(keybind->ActionNameText->text(), GetParam().expected);
    EXPECT_EQ(keybind->ActionName, "Use");
    EXPECT_EQ(label->text(), "F");

    // KeyText changes the label but not the binding, so ResetKey brings F back. RebindKey stores
    // G, so the ResetKey after it shows G.
    keybind->KeyText("Press button...");
    keybind->ResetKey();
    EXPECT_EQ(label->text(), "F");
    keybind->RebindKey("G");
    keybind->ResetKey();
    EXPECT_EQ(label->text(), "G");
    EXPECT_EQ(keybind->KeyBind, "G");
}

INSTANTIATE_TEST_SUITE_P(Names, KeybindUITest,
                         ::testing::Values(InitCase{"Named", "Interact", "Interact"}, InitCase{"Unnamed", "", "Use"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
