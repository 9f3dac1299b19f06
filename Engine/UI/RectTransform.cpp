/*
 * Places UI rectangles: anchors, pivot and anchored position, resolved against the parent's
 * rectangle, give the local x/y written to the Transform. Rectangles are worked out on demand by
 * recursing up the parents and are not cached. written_ and applied_ record the last position
 * written, which lets SyncFromTransform detect a direct Transform write and fold it into the
 * anchored position. Apply positions this object alone, so after a parent is resized its children
 * need their own Apply.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Core/GameObject.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::OnCreate() { Apply(); }
void RectTransform::OnParentChanged() {
    // The Transform kept its pose; re-express it against the new parent rectangle.
    Vector2 local = XY(transform().localPosition());
    anchoredPosition_ = local - AnchorReference();
    // Recording the kept position as written stops the next sync from counting it as a move.
    written_ = local;
    applied_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }
// The anchored position is kept, so the local position follows the new reference point.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    pivot_ = v;
    Apply();
}
Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    SyncFromTransform();
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = ParentRect();
    Vector2 d = sizeDelta_;
    // In a parent 800 wide, anchors at 0.25 and 0.75 span 400, so a width of 500 stores a delta of
    // 100.
    if (axis == Axis::Horizontal) d.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else d.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

Rect RectTransform::ParentRect() const {
    GameObject* parent = gameObject().parent();
    if (parent)
        if (auto* rt = parent->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 anchor = Lerp2(anchorMin_, anchorMax_, pivot_);
    // The parent's rectangle starts at minus its pivot times its size: 800 wide with a centred
    // pivot starts at -400, so a weighted anchor of 0.75 gives 200.
    return {p.x + p.width * anchor.x, p.y + p.height * anchor.y};
}

Rect RectTransform::rect() const {
    Rect p = ParentRect();
    // Anchors 0 and 1 with a delta of -20 in a parent 800 wide give 780.
    Vector2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SyncFromTransform() const {
    // Before the first write the anchored data (authored or set in code) is the truth.
    if (!applied_) return;
    Vector2 local = XY(transform().localPosition());
    if (local.x != written_.x || local.y != written_.y) {
        // If 10 was written and the Transform now holds 15, an anchored 3 becomes 8.
        anchoredPosition_ += local - written_;
        written_ = local;
    }
}

void RectTransform::Apply() {
    // Comes before the write, which would otherwise erase a move made directly on the Transform.
    SyncFromTransform();
    Vector2 p = AnchorReference() + anchoredPosition_;
    Vector3 local = transform().localPosition();
    if (local.x != p.x || local.y != p.y) transform().SetLocalPosition({p.x, p.y, local.z});
    written_ = p;
    applied_ = true;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

Vector3 RectTransform::WorldCenter() const {
    Vector2 c = rect().Center();
    return transform().TransformPoint({c.x, c.y, 0});
}

Vector2 RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) const {
    // The point takes the object's own world z, so depth adds no offset for an unrotated widget.
    Vector3 local = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
    return {local.x, local.y};
}

Vector2 RectTransform::LocalPointToScreenPoint(Vector2 localPoint) const {
    return XY(transform().TransformPoint({localPoint.x, localPoint.y, 0}));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    return rect().Contains(ScreenPointToLocalPoint(screenPoint));
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin_);
    type.Field("anchorMax", &RectTransform::anchorMax_);
    type.Field("pivot", &RectTransform::pivot_);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    type.Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace engine
