/*
 * Lays active children out in a grid of equal cells. Arrange settles the column and row counts
 * from the constraint and the number of children, measures the block they form, shifts it inside
 * the padded area by the alignment, and places each child by its index. It returns early when
 * there are no children, so both counts stay at 1 or more and can be divided by.
 */
#include "Engine/UI/GridLayoutGroup.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::Arrange() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children = Children();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vector2 area = own->size();
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    Vector2 step{cellSize.x + spacing.x, cellSize.y + spacing.y};
    // Cells that fit an extent; at least one, and no division by a zero step.
    auto fit = [](float inner, float spacingAlong, float stepAlong) {
        if (stepAlong <= 0) return 1;
        // The last cell needs no spacing after it, so one spacing is added first: inner 320, cell
        // 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that
        // just fits.
        return std::max(1, static_cast<int>(std::floor((inner + spacingAlong + 0.001f) / stepAlong)));
    };
    int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        // Capped at the child count, so alignment measures used columns only. Rows round up: 7
        // children in 3 columns take (7 + 2) / 3 = 3.
        cols = std::min(count, n);
        rows = (n + count - 1) / count;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::min(count, n);
        cols = (n + count - 1) / count;
    } else if (startAxis == Axis::Horizontal) {
        cols = std::min(fit(innerW, spacing.x, step.x), n);
        rows = (n + cols - 1) / cols;
    } else {
        rows = std::min(fit(innerH, spacing.y, step.y), n);
        cols = (n + rows - 1) / rows;
    }
    float blockW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // A block wider than the area makes the difference negative, so unless left-aligned it starts
    // further left than the padding.
    float x0 = padding.left + (innerW - blockW) * AlignX();
    float y0 = padding.top + (innerH - blockH) * AlignY();
    // Fixed counts name the axis that fills first; the flexible mode follows startAxis.
    bool rowsFirst = constraint == Constraint::FixedColumnCount ||
                     (constraint == Constraint::Flexible && startAxis == Axis::Horizontal);
    for (int i = 0; i < n; ++i) {
        // Child 4 goes to column 1, row 1 with 3 columns filled by rows, or to column 2, row 0
        // with 2 rows filled by columns.
        int col = rowsFirst ? i % cols : i / rows;
        int row = rowsFirst ? i / cols : i % rows;
        Place(*children[static_cast<size_t>(i)], x0 + static_cast<float>(col) * step.x, y0 + static_cast<float>(row) * step.y,
              cellSize.x, cellSize.y);
    }
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>();
    type.Field("cellSize", &GridLayoutGroup::cellSize);
    type.Field("spacing", &GridLayoutGroup::spacing);
    type.Field("startAxis", &GridLayoutGroup::startAxis);
    type.Field("constraint", &GridLayoutGroup::constraint);
    type.Field("constraintCount", &GridLayoutGroup::constraintCount).Range(1, 10000);
}

}  // namespace engine
