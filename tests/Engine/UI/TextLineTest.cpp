#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Text.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A panel with one text under it; every line a player would read is collected.
class TextLineTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        panel = Spawn("Panel", canvasObject);
        label = Spawn("Label", panel)->AddComponent<engine::Text>();
        Step();
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer_);
        UIFixture::TearDown();
    }

    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
    std::vector<std::string> lines;

private:
    int observer_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(TextLineTest, ASetTextIsReportedOnceAtTheEndOfTheFrameItShows) {
    label->SetText("Door locked");
    EXPECT_TRUE(lines.empty()) << "reported when the frame shows it";
    Step();
    EXPECT_EQ(lines, Lines({"hud: Label: Door locked"}));
    label->SetText("Door locked");
    label->SetText("");
    label->SetText("Door locked");  // back to the text on screen within the frame
    Step(2);
    EXPECT_EQ(lines.size(), 1u);
    label->SetText("Door open");
    Step();
    EXPECT_EQ(lines.back(), "hud: Label: Door open");
}

TEST_F(TextLineTest, ATextSetWhileHiddenIsReportedWhenItShows) {
    panel->SetActive(false);
    label->SetText("First");
    label->SetText("Second");
    Step(3);
    EXPECT_TRUE(lines.empty());
    panel->SetActive(true);
    Step();
    EXPECT_EQ(lines, Lines({"hud: Label: Second"}));

    // Hidden and set to the same text again: it shows again, so it is reported again.
    panel->SetActive(false);
    label->SetText("Second");
    panel->SetActive(true);
    Step();
    EXPECT_EQ(lines.size(), 2u);
    // Shown again without being set: an old line, not a new one.
    panel->SetActive(false);
    Step();
    panel->SetActive(true);
    Step();
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(TextLineTest, NothingIsReportedForTextsThatNeverShowOrWereOnlyAuthored) {
    label->SetText("Gone");
    engine::Destroy(panel);  // the text itself is marked only at the end of the frame
    auto* disabled = Spawn("Disabled", canvasObject)->AddComponent<engine::Text>();
    disabled->SetEnabled(false);
    disabled->SetText("Never");
    auto* title = Spawn("Title", canvasObject)->AddComponent<engine::Text>();
    engine::Variant authored(std::string("Paused"));
    ASSERT_TRUE(engine::TypeRegistry::Get().SetField(*title, "text", authored));
    Step(2);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(TextLineTest, ATextReportsAsItsKind) {
    label->observeAs = engine::ObservationKind::Popup;
    label->SetText("<b>Press</b> E");
    label->richText = true;
    Step();
    EXPECT_EQ(lines, Lines({"popup: Label: Press E"}));

    // A text that a summary line stands for reports nothing.
    lines.clear();
    label->observeAs = engine::ObservationKind::None;
    label->SetText("12");
    Step();
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
