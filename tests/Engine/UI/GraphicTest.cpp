/*
 * Checks how graphics fade and combine their alpha, how active graphics are listed below an
 * object, and how sprites load from JSON. The fade test advances frames with Step(n) at 60 per
 * second, while the sprite test writes its own files under tempRoot and points the asset root
 * there before loading.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class GraphicTest : public UIFixture {};

TEST_F(GraphicTest, AlphaCrossFadeCanIgnoreTimeScale) {
    engine::Image* realTime = Picture("Real", nullptr, {0, 0}, {10, 10});
    engine::Image* gameTime = Picture("Game", nullptr, {0, 0}, {10, 10});
    realTime->color = engine::Color(1, 0, 0, 1);
    // At scale 0 game time stands still, so only the fade that ignores the scale can advance.
    engine::Time::SetTimeScale(0);
    realTime->CrossFadeAlpha(0, 0.5f, true);
    gameTime->CrossFadeAlpha(0, 0.5f, false);
    Step(15);  // 0.25 s of real time
    // Half of the 0.5 s has passed, so the alpha is 1 - 0.25 / 0.5 = 0.5. One frame changes it by
    // about 0.033, so the tolerance is too tight for a fade that runs a frame early or late.
    EXPECT_NEAR(realTime->tint().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(gameTime->tint().a, 1);
    // 35 frames in total are about 0.58 s, past the end of the fade, so the value has to stop at
    // 0.
    Step(20);
    EXPECT_FLOAT_EQ(realTime->tint().a, 0);
    EXPECT_FALSE(realTime->isCrossFading());
    // The tint multiplies the authored colour, which stays as it was.
    EXPECT_FLOAT_EQ(realTime->color.a, 1);
    EXPECT_FLOAT_EQ(realTime->shownColor().a, 0);
    EXPECT_FLOAT_EQ(realTime->shownColor().r, 1);
    // The scale is global, so it is put back; the waiting fade then needs its full 0.5 s, which is
    // 30 frames.
    engine::Time::SetTimeScale(1);
    Step(30);
    EXPECT_FLOAT_EQ(gameTime->tint().a, 0);
}

TEST_F(GraphicTest, EnumeratesActiveGraphicsUnderAnObject) {
    engine::RectTransform* panel = Rect("Panel", nullptr, {0, 0}, {100, 100});
    auto* own = panel->gameObject().AddComponent<engine::Image>();
    engine::Image* icon = Picture("Icon", &panel->gameObject(), {0, 0}, {10, 10});
    auto* label = Spawn("Label", &icon->gameObject())->AddComponent<engine::Text>();
    Picture("Off", &panel->gameObject(), {0, 0}, {10, 10})->gameObject().SetActive(false);
    Picture("Disabled", &panel->gameObject(), {0, 0}, {10, 10})->SetEnabled(false);

    // Parents come before their children. The inactive object and the disabled component are both
    // left out.
    EXPECT_EQ(engine::Graphic::ActiveGraphicsUnder(panel->gameObject()),
              (std::vector<engine::Graphic*>{own, icon, label}));
    // Passing false leaves out the graphic on the starting object itself.
    EXPECT_EQ(engine::Graphic::ActiveGraphicsUnder(panel->gameObject(), false),
              (std::vector<engine::Graphic*>{icon, label}));

    // Group alpha shows through.
    panel->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // The group sits two levels above the label, and its alpha multiplies the label's own: 0.5 *
    // 0.5 = 0.25.
    label->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(label->shownColor().a, 0.25f);
}

TEST_F(GraphicTest, SpritesLoadFromDataAndBrokenOnesAreNone) {
    std::filesystem::create_directories(tempRoot / "Glyphs");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(tempRoot / "Glyphs" / "Space.json")
        << R"({"type": "Sprite", "fields": {"texture": "Keys", "rect": [0, 32, 64, 32]}})";
    std::ofstream(tempRoot / "Glyphs" / "Broken.json") << R"({"type": "Sprite", "fields": {"rect": [1, 2)";
    engine::Assets::SetRoot(tempRoot);
    auto space = engine::Assets::Load<engine::Sprite>("Glyphs/Space");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->texture, "Keys");
    EXPECT_EQ(space->rect(), engine::Rect(0, 32, 64, 32));
    EXPECT_EQ(space->name(), "Space");
    // A repeated load hands back the same object, not a second copy.
    EXPECT_EQ(space, engine::Assets::Load<engine::Sprite>("Glyphs/Space"));
    // A truncated file and a missing one both give null, so callers have one failure case to test
    // for.
    EXPECT_EQ(engine::Assets::Load<engine::Sprite>("Glyphs/Broken"), nullptr);
    EXPECT_EQ(engine::Assets::Load<engine::Sprite>("Glyphs/Missing"), nullptr);
}

}  // namespace
