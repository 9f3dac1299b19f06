/*
 * Places children in a padded row or column and supplies the steps that layout groups share.
 * Children gathers the active ones in order, and Place turns a top-left position and size into
 * anchors, size and anchored position. LinearLayoutGroup::Arrange works in main and cross axes, so
 * one body serves both directions: it measures first, shares out or aligns the spare length, then
 * places the children one after another.
 */
#include "Engine/UI/LayoutGroup.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UILayout.h"

#include <algorithm>

namespace engine {

void Padding::Reflect(TypeBuilder<Padding>& type) {
    type.Field("left", &Padding::left);
    type.Field("right", &Padding::right);
    type.Field("top", &Padding::top);
    type.Field("bottom", &Padding::bottom);
}

void LayoutGroup::OnEnable() { UILayout::ForceRebuildLayoutImmediate(gameObject()); }

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (GameObject* c : gameObject().children())
        if (c->activeInHierarchy())
            if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    // With both anchors on one point, sizeDelta is the child's whole size and not an addition to
    // the parent's.
    child.anchorMin_ = child.anchorMax_ = {0, 1};
    child.sizeDelta_ = {width, height};
    Vector2 pivot = child.pivot();
    // The anchored position locates the pivot, with y pointing up. A 100 by 40 child with a
    // centred pivot at x 10, y 20 gets (60, -40).
    child.SetAnchoredPosition({x + pivot.x * width, -(y + (1 - pivot.y) * height)});
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
    type.Field("padding", &LayoutGroup::padding);
    type.Field("childAlignment", &LayoutGroup::childAlignment);
    type.Field("reverseArrangement", &LayoutGroup::reverseArrangement);
}

void LinearLayoutGroup::Arrange() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children = Children();
    if (children.empty()) return;
    Vector2 area = own->size();
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    float innerMain = vertical_ ? innerH : innerW, innerCross = vertical_ ? innerW : innerH;
    bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;  // (main, cross)
    // Spacing lies only between children, so three of them count it twice.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        Vector2 s = c->size();
        Vector2 mc = vertical_ ? Vector2{s.y, s.x} : Vector2{s.x, s.y};
        if (expandCross) mc.y = innerCross;
        sizes.push_back(mc);
        total += mc.x;
    }
    // Negative when the children overflow; they are not shrunk, and the alignment then decides
    // which end sticks out.
    float surplus = innerMain - total;
    if (expandMain && surplus > 0) {
        // The spare length is split equally, whatever each child's size: 300 inside, two children
        // of 100 and spacing 20 leave 80, so each becomes 140.
        for (auto& s : sizes) s.x += surplus / static_cast<float>(sizes.size());
        // Nothing is left to align once the children fill the axis.
        surplus = 0;
    }
    float mainAlign = vertical_ ? AlignY() : AlignX(), crossAlign = vertical_ ? AlignX() : AlignY();
    float pos = (vertical_ ? padding.top : padding.left) + surplus * mainAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        // Each child is aligned across by its own size; a force-expanded one already equals the
        // inner extent, so its offset is just the padding.
        float cross = (vertical_ ? padding.left : padding.top) + (innerCross - sizes[i].y) * crossAlign;
        if (vertical_) Place(*children[i], cross, pos, sizes[i].y, sizes[i].x);
        else Place(*children[i], pos, cross, sizes[i].x, sizes[i].y);
        pos += sizes[i].x + spacing;
    }
}

void LinearLayoutGroup::Reflect(TypeBuilder<LinearLayoutGroup>& type) {
    type.Base<LayoutGroup>();
    type.Field("spacing", &LinearLayoutGroup::spacing);
    type.Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth);
    type.Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

}  // namespace engine
