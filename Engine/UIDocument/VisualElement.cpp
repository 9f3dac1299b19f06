/*
 * Implements the element tree: parent links, inherited style reads, geometry and event handlers.
 * Children are held by shared pointers and point back through a raw parent pointer, so a change to
 * the child list must also update that pointer. Inherited reads walk up the parents on each call
 * and cache nothing. Geometry combines the rectangles set by the layout with the drawn transforms,
 * and NaN in a rectangle marks an element without a layout.
 */
#include "Engine/UIDocument/VisualElement.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

namespace engine {

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float DefaultFontSize = 12;
}  // namespace

VisualElement::VisualElement() : layout_(NaN, NaN, NaN, NaN) {}

VisualElement::VisualElement(std::string kind) : kind_(std::move(kind)), layout_(NaN, NaN, NaN, NaN) {}

VisualElement::~VisualElement() {
    // A child held elsewhere can outlive this element, and its parent pointer would dangle without
    // this.
    for (auto& c : children_) c->parent_ = nullptr;
}

void VisualElement::AddToClassList(std::string_view className) {
    if (!className.empty() && !ClassListContains(className)) classes_.emplace_back(className);
}

void VisualElement::RemoveFromClassList(std::string_view className) {
    std::erase_if(classes_, [className](const std::string& c) { return c == className; });
}

bool VisualElement::ClassListContains(std::string_view className) const {
    return std::find(classes_.begin(), classes_.end(), className) != classes_.end();
}

void VisualElement::Add(const std::shared_ptr<VisualElement>& child) {
    if (!child || child.get() == this) return;
    // An ancestor cannot become its own descendant.
    for (VisualElement* p = this; p; p = p->parent_)
        if (p == child.get()) {
            LogError("UIDocument", "an element cannot be added under itself");
            return;
        }
    std::shared_ptr<VisualElement> keep = child;  // the old parent may hold the last reference
    // This also runs when the old parent is this element, so adding a present child again moves it
    // to the end.
    if (child->parent_) child->parent_->Remove(*child);
    child->parent_ = this;
    children_.push_back(std::move(keep));
}

void VisualElement::Remove(VisualElement& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    // An element that is not a direct child keeps its parent pointer.
    if (it == children_.end()) return;
    // The pointer is cleared before the erase, which may drop the last reference and destroy the
    // child.
    child.parent_ = nullptr;
    children_.erase(it);
}

void VisualElement::Clear() {
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

VisualElement& VisualElement::Root() {
    VisualElement* e = this;
    while (e->parent_) e = e->parent_;
    return *e;
}

UIDocument* VisualElement::document() const {
    const VisualElement* e = this;
    while (e->parent_) e = e->parent_;
    return e->document_;
}

void VisualElement::Visit(const std::function<void(VisualElement&)>& fn) {
    fn(*this);
    // Indexing instead of iterators lets fn append children during the walk: the size is read at
    // each step, so the new ones are visited too.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

VisualElement* VisualElement::FindByName(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (VisualElement* found = c->FindByName(name)) return found;
    return nullptr;
}

VisualElement* VisualElement::FindByKind(std::string_view kind) {
    if (kind_ == kind) return this;
    for (auto& c : children_)
        if (VisualElement* found = c->FindByKind(kind)) return found;
    return nullptr;
}

bool VisualElement::enabledInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (!e->enabled_) return false;
    return true;
}

Color VisualElement::resolvedColor() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style_.color) return *e->style_.color;
    return Color::Black();
}

float VisualElement::resolvedFontSize() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style_.fontSize) return *e->style_.fontSize;
    return DefaultFontSize;
}

std::shared_ptr<Asset> VisualElement::resolvedFont() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style_.font) return e->style_.font;
    return nullptr;
}

float VisualElement::resolvedOpacity() const {
    float o = 1;
    // Clamping each level keeps a child from undoing its parent: 2 under a parent of 0.5 counts as
    // 1 and gives 0.5.
    for (const VisualElement* e = this; e; e = e->parent_) o *= std::clamp(e->style_.opacity, 0.0f, 1.0f);
    return o;
}

bool VisualElement::isShown() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (!e->style_.visible || e->style_.display == Style::Display::None) return false;
    return true;
}

bool VisualElement::isLaidOut() const { return !std::isnan(layout_.width) && !std::isnan(layout_.height); }

VisualElement::Affine VisualElement::WorldTransform() const {
    Affine parent = parent_ ? parent_->WorldTransform() : Affine{};
    // A missing layout counts as zero here, so callers that need real geometry must check for a
    // layout themselves, as worldBound does.
    float x = std::isnan(layout_.x) ? 0 : layout_.x;
    float y = std::isnan(layout_.y) ? 0 : layout_.y;
    float w = std::isnan(layout_.width) ? 0 : layout_.width;
    float h = std::isnan(layout_.height) ? 0 : layout_.height;
    // Local: translate to the rectangle, then scale and rotate about its centre.
    float rad = style_.rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float sx = style_.scale.x, sy = style_.scale.y;
    Affine local;
    // Scale applies first, along the element's own axes, then rotation. With y growing downwards a
    // positive angle turns clockwise: at 90 degrees and scale 1, (1, 0) goes to (0, 1), which lies
    // below the origin.
    local.a = cs * sx;
    local.b = -sn * sy;
    local.c = sn * sx;
    local.d = cs * sy;
    float cx = w * 0.5f, cy = h * 0.5f;
    // The offset is chosen so that the centre stays at (x + cx, y + cy) whatever the rotation and
    // scale. With x 10, width 20, scale 2 and no rotation, tx is 10 + 10 - 20 = 0, so the element
    // spans 0 to 40 about its centre at 20.
    local.tx = x + cx - (local.a * cx + local.b * cy);
    local.ty = y + cy - (local.c * cx + local.d * cy);
    Affine out;
    // Parent times local: a point goes through this element's map first, then through the
    // parent's. The order matters, since the two do not commute in general.
    out.a = parent.a * local.a + parent.b * local.c;
    out.b = parent.a * local.b + parent.b * local.d;
    out.c = parent.c * local.a + parent.d * local.c;
    out.d = parent.c * local.b + parent.d * local.d;
    out.tx = parent.a * local.tx + parent.b * local.ty + parent.tx;
    out.ty = parent.c * local.tx + parent.d * local.ty + parent.ty;
    return out;
}

Rect VisualElement::worldBound() const {
    if (!isLaidOut()) return {NaN, NaN, NaN, NaN};
    // WorldTransform would take an ancestor's missing rectangle as zero and give finite but
    // meaningless bounds, so the whole chain is checked first.
    for (const VisualElement* e = parent_; e; e = e->parent_)
        if (!e->isLaidOut()) return {NaN, NaN, NaN, NaN};
    Affine m = WorldTransform();
    // Rotation can make any corner the outermost one, so all four are mapped. A 10 by 10 square
    // turned by 45 degrees gets a box about 14.14 wide.
    Vector2 corners[4] = {m.Apply({0, 0}), m.Apply({layout_.width, 0}), m.Apply({0, layout_.height}),
                          m.Apply({layout_.width, layout_.height})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 VisualElement::LocalToWorld(Vector2 point) const { return WorldTransform().Apply(point); }

Vector2 VisualElement::WorldToLocal(Vector2 point) const {
    Affine m = WorldTransform();
    float det = m.a * m.d - m.b * m.c;
    if (det == 0) return {NaN, NaN};  // scaled to nothing: no point maps back
    float x = point.x - m.tx, y = point.y - m.ty;
    // The translation is already taken off, so this applies the inverse of the 2 by 2 part.
    return {(m.d * x - m.b * y) / det, (-m.c * x + m.a * y) / det};
}

int VisualElement::RegisterPointerDown(PointerHandler handler) {
    // Pointer and geometry handlers draw from the same counter, so a token is unique across both
    // lists and Unregister can search both with it.
    int token = nextToken_++;
    pointerHandlers_.push_back({token, PointerEvent::Type::Down, std::move(handler)});
    return token;
}

int VisualElement::RegisterPointerUp(PointerHandler handler) {
    int token = nextToken_++;
    pointerHandlers_.push_back({token, PointerEvent::Type::Up, std::move(handler)});
    return token;
}

int VisualElement::RegisterGeometryChanged(GeometryHandler handler) {
    int token = nextToken_++;
    geometryHandlers_.push_back({token, std::move(handler)});
    return token;
}

void VisualElement::Unregister(int token) {
    std::erase_if(pointerHandlers_, [token](const PointerSlot& s) { return s.token == token; });
    std::erase_if(geometryHandlers_, [token](const GeometrySlot& s) { return s.token == token; });
}

void VisualElement::HandlePointer(PointerEvent& event) {
    // Copy: a handler may register or remove handlers, or drop this element's tree.
    std::vector<PointerHandler> run;
    // The copy fixes who runs for this event: a handler removed by an earlier one still runs, and
    // one added now waits for the next event.
    for (const auto& s : pointerHandlers_)
        if (s.type == event.type) run.push_back(s.fn);
    auto keep = weak_from_this().lock();  // the element outlives its own handlers
    for (auto& fn : run) {
        // Catching inside the loop lets the remaining handlers run after one throws a
        // std::exception.
        try {
            fn(event);
        } catch (const std::exception& e) {
            LogException("UIDocument", "a pointer handler of \"" + name_ + "\" threw: " + e.what());
        }
    }
}

void VisualElement::HandleGeometryChanged(const GeometryChangedEvent& event) {
    std::vector<GeometryHandler> run;
    // As with pointer handlers, changes to the list made by a handler take effect from the next
    // event.
    for (const auto& s : geometryHandlers_) run.push_back(s.fn);
    auto keep = weak_from_this().lock();  // the element outlives its own handlers
    for (auto& fn : run) {
        try {
            fn(event);
        } catch (const std::exception& e) {
            LogException("UIDocument", "a geometry handler of \"" + name_ + "\" threw: " + e.what());
        }
    }
}

}  // namespace engine
