#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UIDocument/PointerEvent.h"
#include "Engine/UIDocument/VisualElement.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class VisualTreeAsset;

// A retained UI document on an object: a root element filling the screen, filled from a layout
// file when one is named, drawn above lower sorting orders. Its tree lives and dies with the
// component. Layout runs for every enabled document on an active object in the after-frame stage.
class UIDocument : public Component {
public:
    std::string sourceAsset;  // layout asset path; empty for a document built in code
    int sortingOrder = 0;     // higher draws above, and is hit first

    VisualElement& rootVisualElement() const { return *root_; }
    const std::shared_ptr<VisualElement>& rootPtr() const { return root_; }
    // Replaces the root's children with a fresh copy of `layout`; false when there is none.
    bool SetLayout(const std::shared_ptr<VisualTreeAsset>& layout);

    void OnCreate() override;
    void OnDestroy() override;

    // Documents that can be seen and hit, top first: by sorting order, later created above on ties.
    static std::vector<UIDocument*> DocumentsTopFirst();
    // The element under a panel point in this document: the last drawn shown element with
    // picking on whose bounds hold the point, or none.
    VisualElement* Pick(Vector2 point) const;
    // Sends a pointer event at a panel point to the topmost document that has an element there;
    // the target's handlers run, then its ancestors' up to the root, unless propagation stops.
    // Disabled elements are passed over. False when no document has an element there.
    static bool DispatchPointer(PointerEvent::Type type, Vector2 point);
    static void Dispatch(VisualElement& target, PointerEvent& event);

    // The panel: the screen, in pixels.
    static Rect PanelRect();
    // Lays out every live document (the after-frame hook).
    static void LayoutAll();
    static void Install();

    static void Reflect(TypeBuilder<UIDocument>& type);

private:
    std::shared_ptr<VisualElement> root_ = std::make_shared<VisualElement>();
    uint64_t order_ = 0;
};

}  // namespace engine
