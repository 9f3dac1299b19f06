/*
 * Checks that UIPointerEvent's pointerEnter flag turns on when the pointer moves over its element
 * and off again when it leaves.
 */
#include "Core/Base/UI/Game/HudTextTypes.h"
#include "Core/Base/UI/Game/UIPointerEvent.h"

#include "Engine/UI/UITestDriver.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

namespace {

class UIPointerEventTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RegisterHudTextTypes();
    }
};

TEST_F(UIPointerEventTest, FollowsThePointerOverItsElement) {
    engine::Image* panel = Picture("Panel", nullptr, {0, 0}, {200, 100});
    auto* pointer = panel->gameObject().AddComponent<Vorlun::UI::UIPointerEvent>();
    Step();
    EXPECT_FALSE(pointer->pointerEnter);
    // This point lies on the 200 by 100 panel; (100, 100) below lies outside it.
    ASSERT_TRUE(engine::UITestDriver::Hover({960, 540}));
    EXPECT_TRUE(pointer->pointerEnter);
    ASSERT_TRUE(engine::UITestDriver::Hover({100, 100}));
    EXPECT_FALSE(pointer->pointerEnter);
}

}  // namespace
