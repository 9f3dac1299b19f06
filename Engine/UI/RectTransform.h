#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector.h"

#include <array>

namespace engine {

// The rectangle of a UI object, kept as a component beside the object's Transform. The Transform
// holds the result: its local position is the pivot relative to the parent rectangle's pivot, so
// world positions, parenting and scale work as for any object. Under a screen-space canvas world
// x/y are screen pixels (origin bottom left).
//
// Anchors and anchored position are the authored data; the layout pass turns them into the local
// position. A direct write to the Transform (code that moves a widget by position) is folded back
// into the anchored position on the next read, so both ways of moving a widget agree.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The RectTransform of an object, added when missing.
    static RectTransform& Ensure(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // Pivot relative to the anchor reference point (between the anchors, weighted by the pivot).
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Size minus the anchor span; equals the size when both anchors are one point.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In local space, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().Size(); }
    // Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    Vector3 WorldCenter() const;
    // Screen-space canvases: the screen point is the world point with z = 0.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    Vector2 ScreenPointToLocalPoint(Vector2 screenPoint) const;
    Vector2 LocalPointToScreenPoint(Vector2 localPoint) const;

    // Writes the local position from the anchored data, against the parent's current rectangle.
    void Apply();

    void OnCreate() override;
    void OnParentChanged() override;

    static void Reflect(TypeBuilder<RectTransform>& type);

private:
    friend class Canvas;
    friend class LayoutGroup;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void SyncFromTransform() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    // The local x/y last written; anything else there was written by someone else.
    mutable Vector2 written_;
    mutable bool applied_ = false;
};

}  // namespace engine
