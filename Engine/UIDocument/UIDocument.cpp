/*
 * Keeps a list of created documents, lays out their trees and routes pointer events into them. A
 * document joins the list on creation and leaves it on destruction, and both layout and hit
 * testing start from that list. A pointer event tries the documents top first, Pick finds an
 * element in one of them, and Dispatch walks from there to the root. Picking reads the rectangles
 * of the last layout, so an element without one cannot be hit.
 */
#include "Engine/UIDocument/UIDocument.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Platform/Application.h"
#include "Engine/UIDocument/DocumentLayout.h"
#include "Engine/UIDocument/VisualTreeAsset.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Live documents in creation order.
std::vector<UIDocument*>& Documents() {
    static std::vector<UIDocument*> docs;
    return docs;
}
uint64_t nextOrder = 1;

VisualElement* PickIn(VisualElement& e, Vector2 point) {
    const Style& s = e.style();
    // This ends the search for the whole subtree, whereas the picking mode below rules out just
    // the element itself, after its children were tried.
    if (s.display == Style::Display::None || !s.visible) return nullptr;
    // Later children draw above earlier ones.
    const auto& kids = e.children();
    // Children are tried even when the point lies outside this element, so a child that overflows
    // its parent can still be hit.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (VisualElement* hit = PickIn(**it, point)) return hit;
    if (e.pickingMode == VisualElement::PickingMode::Ignore) return nullptr;
    // This is an axis-aligned box, so a rotated element is also hit in the box corners it does not
    // cover.
    Rect b = e.worldBound();
    if (std::isnan(b.width) || !b.Contains(point)) return nullptr;
    return &e;
}
}  // namespace

void UIDocument::OnCreate() {
    order_ = nextOrder++;
    root_->SetKind("VisualElement");
    root_->SetName(gameObject().name() + "-container");
    root_->document_ = this;
    // The root spans the whole screen: picking it would let every document swallow every press.
    root_->pickingMode = VisualElement::PickingMode::Ignore;
    Documents().push_back(this);
    if (!sourceAsset.empty()) SetLayout(VisualTreeAsset::Load(sourceAsset));
}

void UIDocument::OnDestroy() {
    std::erase(Documents(), this);
    // Release the tree now: tweens and handlers linked to its elements see it go.
    root_->document_ = nullptr;
    root_->Clear();
    // A fresh root keeps rootVisualElement() from dereferencing null after destruction.
    root_ = std::make_shared<VisualElement>();
}

bool UIDocument::SetLayout(const std::shared_ptr<VisualTreeAsset>& layout) {
    // Returning before Clear leaves the present children in place.
    if (!layout) return false;
    root_->Clear();
    root_->Add(layout->Instantiate());
    return true;
}

std::vector<UIDocument*> UIDocument::DocumentsTopFirst() {
    std::vector<UIDocument*> out;
    for (UIDocument* d : Documents())
        if (d->isActiveAndEnabled() && !d->IsPendingDestroy()) out.push_back(d);
    // Documents created with sorting orders 0, 5 and 5 come out as third, second, first.
    std::stable_sort(out.begin(), out.end(), [](const UIDocument* a, const UIDocument* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->order_ > b->order_;
    });
    return out;
}

VisualElement* UIDocument::Pick(Vector2 point) const { return PickIn(*root_, point); }

void UIDocument::Dispatch(VisualElement& target, PointerEvent& event) {
    // Hold the path: a handler may close the window and drop its tree.
    std::vector<std::shared_ptr<VisualElement>> path;
    for (VisualElement* e = &target; e; e = e->parent())
        if (auto p = e->weak_from_this().lock()) path.push_back(std::move(p));
    event.target = &target;
    for (auto& e : path) {
        // Read at each step, so a handler that disables an ancestor further up keeps the event
        // from it.
        if (!e->enabledInHierarchy()) continue;
        event.currentTarget = e.get();
        e->HandlePointer(event);
        if (event.propagationStopped) break;
    }
    event.currentTarget = nullptr;
}

bool UIDocument::DispatchPointer(PointerEvent::Type type, Vector2 point) {
    for (UIDocument* d : DocumentsTopFirst()) {
        VisualElement* hit = d->Pick(point);
        // The first document with a hit takes the event, even when its whole path is disabled:
        // documents below get nothing and the result is still true.
        if (!hit) continue;
        PointerEvent event;
        event.type = type;
        event.position = point;
        Dispatch(*hit, event);
        return true;
    }
    return false;
}

Rect UIDocument::PanelRect() {
    const Application& app = Application::Instance();
    return {0, 0, static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight())};
}

void UIDocument::LayoutAll() {
    Rect panel = PanelRect();
    // Copy: a geometry handler may create or destroy documents.
    std::vector<Ref<Component>> docs;
    for (UIDocument* d : Documents()) docs.emplace_back(d);
    for (const auto& ref : docs) {
        auto* d = static_cast<UIDocument*>(ref.Get());
        if (!d || !d->isActiveAndEnabled()) continue;
        // Holds the tree for the whole run, because a handler may destroy the document and
        // OnDestroy replaces root_.
        auto root = d->root_;
        DocumentLayout::Run(*root, panel);
    }
}

void UIDocument::Install() {
    static bool installed = false;
    // A second hook would lay out each document twice.
    if (installed) return;
    installed = true;
    Runtime::Get().AddHook(Stage::AfterFrame, [] { LayoutAll(); });
}

void UIDocument::Reflect(TypeBuilder<UIDocument>& type) {
    type.Field("sourceAsset", &UIDocument::sourceAsset);
    type.Field("sortingOrder", &UIDocument::sortingOrder);
}

}  // namespace engine
