/*
 * Checks where layout groups and stretched anchors put their rectangles. A table of cases drives
 * one parameterised test over vertical, horizontal and grid groups, which builds three children,
 * runs a frame so that layout happens, and compares centres. The remaining tests cover layout
 * without waiting for a frame, children that follow a resized parent, and positions set directly.
 */
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/VerticalLayoutGroup.h"
#include "tests/Engine/UI/UIFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector2;

enum class Kind { Vertical, Horizontal, Grid };

struct LayoutCase {
    const char* name;
    Kind kind;
    float spacing;
    // In the cases below the first value insets from the left and the third from the top. With
    // {10, 0, 6, 0} the free width runs from 870 to 1060, so a centred child sits at x 965, and
    // the first one at y 590 - 6 - 10 = 574.
    engine::Padding padding;
    bool reverse;
    engine::Text::Alignment alignment;
    // Expected world centres of three 40×20 children in a 200×100 group centred at (960, 540),
    // whose top-left corner is therefore (860, 590).
    std::vector<Vector2> centers;
};

class LayoutGroupTest : public UIFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutGroupTest, PlacesChildrenInOrder) {
    const LayoutCase& c = GetParam();
    engine::RectTransform* group = Rect("Group", nullptr, {0, 0}, {200, 100});
    std::vector<engine::RectTransform*> children;
    for (int i = 0; i < 3; ++i) children.push_back(Rect("Child" + std::to_string(i), &group->gameObject(), {0, 0}, {40, 20}));
    // An inactive child takes no place.
    Rect("Hidden", &group->gameObject(), {0, 0}, {40, 20})->gameObject().SetActive(false);

    // Settings shared by all groups are applied through this base pointer after the branches,
    // which fill in only what differs by kind.
    engine::LayoutGroup* layout = nullptr;
    if (c.kind == Kind::Grid) {
        auto* grid = group->gameObject().AddComponent<engine::GridLayoutGroup>();
        // The cell equals the children's own size, so the size check at the end holds for the grid
        // as well.
        grid->cellSize = {40, 20};
        grid->spacing = {c.spacing, c.spacing};
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 2;
        layout = grid;
    } else {
        engine::LinearLayoutGroup* linear = nullptr;
        if (c.kind == Kind::Vertical) linear = group->gameObject().AddComponent<engine::VerticalLayoutGroup>();
        else linear = group->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        linear->spacing = c.spacing;
        layout = linear;
    }
    layout->padding = c.padding;
    layout->reverseArrangement = c.reverse;
    layout->childAlignment = c.alignment;
    Step();  // the after-frame pass lays out

    // The loop follows the expected list, so a case with fewer centres checks fewer children, and
    // one with more than three would index past the end.
    for (size_t i = 0; i < c.centers.size(); ++i) {
        Vector2 got = Screen(children[i]->WorldCenter());
        EXPECT_NEAR(got.x, c.centers[i].x, 1e-3) << c.name << " child " << i;
        EXPECT_NEAR(got.y, c.centers[i].y, 1e-3) << c.name << " child " << i;
        EXPECT_TRUE(children[i]->size() == Vector2(40, 20)) << c.name;
    }
}

using A = engine::Text::Alignment;
// Rows step by size plus spacing: "vertical" starts at y 590 - 10 = 580 and drops 25 each time.
// "horizontal lower right" packs 3 * 40 = 120 against the right edge at 1060, so the first centre
// is 1060 - 120 + 20 = 960; counting the hidden child would make it 920. In the grid the third
// child wraps to the first column, one row of 20 + 2 lower.
INSTANTIATE_TEST_SUITE_P(
    Groups, LayoutGroupTest,
    ::testing::Values(
        LayoutCase{"vertical", Kind::Vertical, 5, {}, false, A::UpperLeft, {{880, 580}, {880, 555}, {880, 530}}},
        LayoutCase{"vertical padded centred", Kind::Vertical, 0, {10, 0, 6, 0}, false, A::UpperCenter,
                   {{965, 574}, {965, 554}, {965, 534}}},
        LayoutCase{"vertical reversed", Kind::Vertical, 0, {}, true, A::UpperLeft, {{880, 540}, {880, 560}, {880, 580}}},
        LayoutCase{"horizontal", Kind::Horizontal, 10, {4, 0, 2, 0}, false, A::UpperLeft, {{884, 578}, {934, 578}, {984, 578}}},
        LayoutCase{"horizontal lower right", Kind::Horizontal, 0, {}, false, A::LowerRight,
                   {{960, 500}, {1000, 500}, {1040, 500}}},
        LayoutCase{"grid two columns", Kind::Grid, 2, {1, 0, 1, 0}, false, A::UpperLeft, {{881, 579}, {923, 579}, {881, 557}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // GoogleTest does not accept spaces in test names, so "grid two columns" becomes
        // "grid_two_columns". Case names must stay unique after this change.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

class LayoutRebuildTest : public UIFixture {};

TEST_F(LayoutRebuildTest, ReEnablingOrForcingLaysOutAtOnce) {
    engine::RectTransform* group = Rect("Row", nullptr, {0, 0}, {200, 100});
    auto* layout = group->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    engine::RectTransform* a = Rect("A", &group->gameObject(), {0, 0}, {40, 20});
    engine::RectTransform* b = Rect("B", &group->gameObject(), {0, 0}, {40, 20});
    // Without a frame the children still sit where they were added.
    EXPECT_NEAR(a->WorldCenter().x, 960, 1e-3);

    // Switching the group off and on lays out inside the call. The row starts at its left edge, x
    // 860, giving centres 880 and 920.
    layout->SetEnabled(false);
    layout->SetEnabled(true);
    EXPECT_NEAR(a->WorldCenter().x, 880, 1e-3);
    EXPECT_NEAR(b->WorldCenter().x, 920, 1e-3);

    b->SetSizeDelta({60, 20});
    // B now comes first and is 60 wide: its centre is 860 + 30 = 890, and A follows at 860 + 60 +
    // 20 = 940.
    b->gameObject().SetSiblingIndex(0);
    engine::UILayout::ForceRebuildLayoutImmediate(*group);
    EXPECT_NEAR(b->WorldCenter().x, 890, 1e-3);
    EXPECT_NEAR(a->WorldCenter().x, 940, 1e-3);
}

TEST_F(LayoutRebuildTest, StretchedAnchorsFollowTheParentAndDirectMovesAreKept) {
    engine::RectTransform* panel = Rect("Panel", nullptr, {0, 0}, {400, 200});
    engine::RectTransform* fill = Rect("Fill", &panel->gameObject(), {0, 0}, {-20, -20});
    // With anchors on opposite corners the size is added to the parent's: 400 - 20 = 380 wide and
    // 200 - 20 = 180 high, a margin of 10 on each side.
    fill->SetAnchors({0, 0}, {1, 1});
    auto corners = fill->WorldCorners();
    EXPECT_TRUE(Screen(corners[0]) == Vector2(770, 450));
    EXPECT_TRUE(Screen(corners[2]) == Vector2(1150, 630));

    // The panel now starts at x 660, so the fill keeps its margin of 10 at 670 and grows to 600 -
    // 20 = 580.
    panel->SetSizeDelta({600, 200});
    Step();
    EXPECT_NEAR(fill->size().x, 580, 1e-3);
    EXPECT_NEAR(fill->WorldCorners()[0].x, 670, 1e-3);

    // Code that moves a widget by position (icons following the world) keeps its place.
    fill->transform().SetPosition({100, 100, 0});
    Step();
    EXPECT_TRUE(Screen(fill->transform().position()) == Vector2(100, 100));
    // The anchored position is worked back from the direct move, as the offset from the panel's
    // centre at (960, 540).
    EXPECT_TRUE(fill->anchoredPosition() == Vector2(100 - 960, 100 - 540));
}

}  // namespace
