#pragma once

#include "Engine/Math/Rect.h"
#include "Engine/UIDocument/GeometryChangedEvent.h"
#include "Engine/UIDocument/PointerEvent.h"
#include "Engine/UIDocument/Style.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UIDocument;

// One element of a retained UI document tree. Elements are shared and owned by their parent; the
// top of a tree is owned by its document (or by whoever built it). Tweens and callbacks that must
// not outlive an element hold it weakly. Coordinates are panel pixels with y growing downwards.
// Main thread only.
class VisualElement : public std::enable_shared_from_this<VisualElement> {
public:
    enum class PickingMode { Position, Ignore };

    VisualElement();
    virtual ~VisualElement();
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    // The kind's registered type name ("VisualElement", "Label", or a custom kind's full name).
    const std::string& kind() const { return kind_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // ---- Classes
    const std::vector<std::string>& classes() const { return classes_; }
    void AddToClassList(std::string_view className);
    void RemoveFromClassList(std::string_view className);
    bool ClassListContains(std::string_view className) const;

    // ---- Tree
    VisualElement* parent() const { return parent_; }
    const std::vector<std::shared_ptr<VisualElement>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // Moves the child here (from any former parent), at the end.
    void Add(const std::shared_ptr<VisualElement>& child);
    void Remove(VisualElement& child);
    void Clear();
    // The topmost ancestor (this one when it has no parent).
    VisualElement& Root();
    // The document whose root this element hangs under, or none.
    UIDocument* document() const;

    // First match depth first, this element included.
    VisualElement* FindByName(std::string_view name);
    VisualElement* FindByKind(std::string_view kind);
    template <typename T>
    T* Find(std::string_view name = {}) {
        T* found = nullptr;
        Visit([&](VisualElement& e) {
            if (found) return;
            if (auto* t = dynamic_cast<T*>(&e); t && (name.empty() || e.name_ == name)) found = t;
        });
        return found;
    }
    // This element and its subtree, parents before children.
    void Visit(const std::function<void(VisualElement&)>& fn);

    // ---- State
    // A disabled element and its subtree get no pointer events.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabledSelf() const { return enabled_; }
    bool enabledInHierarchy() const;
    PickingMode pickingMode = PickingMode::Position;

    // ---- Style
    Style& style() { return style_; }
    const Style& style() const { return style_; }
    // Resolved reads: inherited values walk up the parents; defaults where nothing is set.
    Color resolvedColor() const;  // text colour, black by default
    float resolvedFontSize() const;
    std::shared_ptr<Asset> resolvedFont() const;
    Color resolvedBackgroundColor() const { return style_.backgroundColor; }
    Color resolvedBackgroundImageTint() const { return style_.backgroundImageTint; }
    // Opacity multiplied down the parents.
    float resolvedOpacity() const;
    // Visible and displayed, and so are its parents.
    bool isShown() const;

    // ---- Geometry
    // The rectangle from the last layout, relative to the parent's; NaN before the first layout.
    Rect layout() const { return layout_; }
    bool isLaidOut() const;
    // The laid-out rectangle in panel coordinates after every drawn transform above, as an
    // axis-aligned box. NaN before the first layout.
    Rect worldBound() const;
    // Points between the element's own space (its top-left corner at 0, 0) and the panel.
    Vector2 LocalToWorld(Vector2 point) const;
    Vector2 WorldToLocal(Vector2 point) const;

    // ---- Events (handlers run in registration order; a token removes one)
    using PointerHandler = std::function<void(PointerEvent&)>;
    using GeometryHandler = std::function<void(const GeometryChangedEvent&)>;
    int RegisterPointerDown(PointerHandler handler);
    int RegisterPointerUp(PointerHandler handler);
    int RegisterGeometryChanged(GeometryHandler handler);
    void Unregister(int token);

    // ---- Custom kinds
    // After a layout file has set the attributes of a custom kind.
    virtual void OnAttributesRead() {}

    // Set by the layout and the dispatch.
    void SetLayoutRect(Rect rect) { layout_ = rect; }
    void SetKind(std::string kind) { kind_ = std::move(kind); }
    // Runs this element's handlers of the event's type; false when it has none of that type.
    void HandlePointer(PointerEvent& event);
    void HandleGeometryChanged(const GeometryChangedEvent& event);
    // The 2D affine map of the element's own space into the panel (row-major 2×3).
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx; y' = c x + d y + ty
        Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    };
    Affine WorldTransform() const;

protected:
    explicit VisualElement(std::string kind);

private:
    struct PointerSlot {
        int token;
        PointerEvent::Type type;
        PointerHandler fn;
    };
    struct GeometrySlot {
        int token;
        GeometryHandler fn;
    };

    std::string kind_ = "VisualElement";
    std::string name_;
    std::vector<std::string> classes_;
    VisualElement* parent_ = nullptr;
    std::vector<std::shared_ptr<VisualElement>> children_;
    bool enabled_ = true;
    Style style_;
    Rect layout_;
    std::vector<PointerSlot> pointerHandlers_;
    std::vector<GeometrySlot> geometryHandlers_;
    int nextToken_ = 1;

    friend class UIDocument;
    UIDocument* document_ = nullptr;  // set on the document's root only
};

}  // namespace engine
