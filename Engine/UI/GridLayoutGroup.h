#pragma once

#include "Engine/UI/LayoutGroup.h"
#include "Engine/Math/Vector.h"

namespace engine {

// Children in cells of one size, filling rows (or columns) first.
class GridLayoutGroup : public LayoutGroup {
public:
    // Stored in data as ints: only append.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;

    static void Reflect(TypeBuilder<GridLayoutGroup>& type);
};

}  // namespace engine
