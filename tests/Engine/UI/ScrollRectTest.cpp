/*
 * Checks how a scroll view turns a normalized position into an offset of its content, where 1 is
 * the top and 0 the bottom. Build must run first in each test, since it creates the view, the
 * content and the scroll component for the height under test.
 */
#include "Engine/UI/ScrollRect.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A 200 px viewport over a content hanging from its top edge.
class ScrollRectTest : public UIFixture {
protected:
    void Build(float contentHeight) {
        view = Rect("View", nullptr, {0, 0}, {200, 200});
        content = Rect("Content", &view->gameObject(), {0, 0}, {200, contentHeight});
        // Anchor and pivot both lie on the top edge, so an anchored y of 0 means the top shows and
        // larger values move the content up.
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->content = content;
        Step();
    }
    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, VerticalPositionMovesTheContentAndClamps) {
    Build(500);
    EXPECT_FLOAT_EQ(scroll->contentHeight(), 500);
    EXPECT_FLOAT_EQ(scroll->viewportHeight(), 200);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    // The travel is 500 - 200 = 300, so position 0 gives 300 and 0.5 gives 150.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300) << "the bottom shows";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ContentThatFitsStaysAtTheTop) {
    Build(120);
    // A content of 120 in a view of 200 has no travel to divide by, so the request for the bottom
    // is not followed.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    EXPECT_FALSE(std::isnan(content->anchoredPosition().y));
}

}  // namespace
