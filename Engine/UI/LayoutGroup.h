#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Text.h"

#include <vector>

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(TypeBuilder<Padding>& type);
};

// Places the active children of its object (in sibling order, or reversed). Children are anchored
// to the top left of the group; their sizes are kept unless an axis is force-expanded. The UI's
// after-frame pass lays every group out; enabling a group lays it out at once.
class LayoutGroup : public Component {
public:
    using Alignment = Text::Alignment;

    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool reverseArrangement = false;

    // Positions the children now.
    virtual void Arrange() = 0;

    void OnEnable() override;

    static void Reflect(TypeBuilder<LayoutGroup>& type);

protected:
    std::vector<RectTransform*> Children() const;
    // Puts a child's top-left corner at (x, y) from the group's top-left, with the given size.
    static void Place(RectTransform& child, float x, float y, float width, float height);
    float AlignX() const { return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f; }
    float AlignY() const { return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f; }
};

// One row or column with spacing between children.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;

    static void Reflect(TypeBuilder<LinearLayoutGroup>& type);

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine
