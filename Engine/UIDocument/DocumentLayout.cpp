/*
 * Computes the rectangles of a document tree and tells elements about changes. Run gives the root
 * the panel, PlaceChildren works down from there, and Set stores each rectangle while noting
 * changes in the Pass. Handlers run only after the whole tree is placed; as they may alter styles,
 * Run repeats until a pass changes nothing or MaxPasses is reached.
 */
#include "Engine/UIDocument/DocumentLayout.h"

#include "Engine/UIDocument/TextElement.h"
#include "Engine/UIDocument/VisualElement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// Held weakly, since an earlier handler may drop the element; Run then skips it.
struct Change {
    std::weak_ptr<VisualElement> element;
    Rect oldRect, newRect;
};

struct Pass {
    std::vector<Change> changes;
    std::unordered_set<const VisualElement*> resized;
};

// NaN is unequal to itself, so a plain == would see a NaN size as changed in each pass and use up
// all the passes.
bool Same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
bool Same(const Rect& a, const Rect& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}

// 50% of 200 is 100; a percentage of a NaN parent is 0. The fallback serves Auto alone.
float Resolve(const Length& l, float parentSize, float fallback) {
    switch (l.unit) {
        case Length::Unit::Pixel: return l.value;
        case Length::Unit::Percent: return std::isnan(parentSize) ? 0 : parentSize * l.value / 100.0f;
        case Length::Unit::Auto: break;
    }
    return fallback;
}

bool InFlow(const VisualElement& e) {
    return e.style().display != Style::Display::None && e.style().position == Style::Position::Relative;
}

// Size from content alone: pixel sizes, the text measure, or the children; percentages count 0.
Vector2 Natural(const VisualElement& e) {
    const Style& s = e.style();
    if (s.display == Style::Display::None) return {0, 0};
    Vector2 content;
    if (auto* text = dynamic_cast<const TextElement*>(&e)) {
        content = text->MeasureText();
    } else {
        // Sizes add up along the flow and take the maximum across it: children of 30 × 10 and 20 ×
        // 15 make 50 × 15 as a row, 30 × 25 as a column.
        bool row = s.flexDirection == Style::FlexDirection::Row;
        for (const auto& c : e.children()) {
            if (!InFlow(*c)) continue;
            Vector2 n = Natural(*c);
            if (row) {
                content.x += n.x;
                content.y = std::max(content.y, n.y);
            } else {
                content.x = std::max(content.x, n.x);
                content.y += n.y;
            }
        }
    }
    float w = s.width.unit == Length::Unit::Pixel ? s.width.value : s.width.IsAuto() ? content.x : 0;
    float h = s.height.unit == Length::Unit::Pixel ? s.height.value : s.height.IsAuto() ? content.y : 0;
    return {std::max(w, 0.0f), std::max(h, 0.0f)};
}

void Set(VisualElement& e, Rect rect, Pass& pass) {
    // Clamped before the comparison, so a negative size that ends at 0 again is no change.
    rect.width = std::max(rect.width, 0.0f);
    rect.height = std::max(rect.height, 0.0f);
    Rect old = e.layout();
    bool resized = !Same(old.width, rect.width) || !Same(old.height, rect.height);
    if (resized) pass.resized.insert(&e);
    // Works because parents are set before their children. A child of a resized parent gets an
    // event even if its own rectangle stayed the same.
    bool parentResized = e.parent() && pass.resized.count(e.parent()) > 0;
    if (!Same(old, rect) || parentResized) pass.changes.push_back({e.weak_from_this(), old, rect});
    e.SetLayoutRect(rect);
}

void PlaceChildren(VisualElement& parent, Pass& pass) {
    const Style& ps = parent.style();
    Rect pr = parent.layout();
    const bool column = ps.flexDirection == Style::FlexDirection::Column;
    const float mainSize = column ? pr.height : pr.width;
    const float crossSize = column ? pr.width : pr.height;
    const bool stretch = ps.alignItems == Style::Align::Stretch;

    struct Item {
        VisualElement* e;
        float w, h;
    };
    std::vector<Item> flow;
    for (const auto& cp : parent.children()) {
        VisualElement& c = *cp;
        const Style& s = c.style();
        if (s.display == Style::Display::None) {
            // A hidden child shrinks to nothing and takes no space; its own children are not
            // visited.
            Set(c, {0, 0, 0, 0}, pass);
            continue;
        }
        // Measuring walks the subtree, so it is done only when a side is auto.
        Vector2 n = (s.width.IsAuto() || s.height.IsAuto()) ? Natural(c) : Vector2{};
        if (s.position == Style::Position::Absolute) {
            Set(c, {Resolve(s.left, pr.width, 0), Resolve(s.top, pr.height, 0), Resolve(s.width, pr.width, n.x),
                    Resolve(s.height, pr.height, n.y)},
                pass);
            continue;
        }
        // Stretch fills the cross axis only for auto sizes; an explicit size wins.
        float w = Resolve(s.width, pr.width, column ? (stretch ? pr.width : n.x) : n.x);
        float h = Resolve(s.height, pr.height, column ? n.y : (stretch ? pr.height : n.y));
        flow.push_back({&c, std::max(w, 0.0f), std::max(h, 0.0f)});
    }

    float used = 0, grow = 0;
    for (const Item& i : flow) {
        used += column ? i.h : i.w;
        grow += i.e->style().flexGrow;
    }
    float free = mainSize - used;
    // Grow shares out the free space by weight: 100 high with items of 20 and 30 leaves 50, and
    // weights 1 and 3 make them 32.5 and 67.5. Nothing is left for justify then. Items that
    // overflow are not shrunk and start at 0.
    if (free > 0 && grow > 0) {
        for (Item& i : flow) (column ? i.h : i.w) += free * i.e->style().flexGrow / grow;
        free = 0;
    }
    float offset = 0;
    if (free > 0) {
        if (ps.justifyContent == Style::Justify::Center) offset = free / 2;
        else if (ps.justifyContent == Style::Justify::FlexEnd) offset = free;
    }
    for (const Item& i : flow) {
        float cross = column ? i.w : i.h;
        float crossPos = 0;
        if (ps.alignItems == Style::Align::Center) crossPos = (crossSize - cross) / 2;
        else if (ps.alignItems == Style::Align::FlexEnd) crossPos = crossSize - cross;
        Set(*i.e, column ? Rect{crossPos, offset, i.w, i.h} : Rect{offset, crossPos, i.w, i.h}, pass);
        offset += column ? i.h : i.w;
    }
    // Descends once all siblings have their final rectangles, which the next level reads through
    // layout().
    for (const auto& c : parent.children())
        if (c->style().display != Style::Display::None) PlaceChildren(*c, pass);
}

}  // namespace

void DocumentLayout::Run(VisualElement& root, Rect panel) {
    auto keep = root.weak_from_this().lock();  // a handler may drop the document
    for (int i = 0; i < MaxPasses; ++i) {
        Pass pass;
        Set(root, panel, pass);
        PlaceChildren(root, pass);
        // A pass without changes means the handlers have settled.
        if (pass.changes.empty()) return;
        for (const Change& c : pass.changes)
            if (auto e = c.element.lock()) e->HandleGeometryChanged({e.get(), c.oldRect, c.newRect});
    }
}

}  // namespace engine
