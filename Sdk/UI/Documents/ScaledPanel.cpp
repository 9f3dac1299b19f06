/*
 * Fits a panel into its parent by drawn scale alone. Geometry changes and attribute reads lead to
 * ApplyRatio, which takes the factor from CalculateScale and writes it to the style unless
 * IsEnabled is false. CalculateScale ignores that flag, so a caller can switch the fitting off and
 * still ask for the fitted scale.
 */
#include "Sdk/UI/Documents/ScaledPanel.h"

#include "Engine/UIDocument/ElementFactory.h"

#include <algorithm>
#include <cmath>

namespace Brisel::Sdk {

namespace {
// NaN fails isfinite, so an element that has no layout yet is rejected along with zero, negative
// and infinite sizes.
bool Positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

ScaledPanel::ScaledPanel() : engine::VisualElement(TypeName) {
    RegisterGeometryChanged([this](const engine::GeometryChangedEvent&) { ApplyRatio(); });
    ApplyRatio();
}

engine::Vector3 ScaledPanel::CalculateScale() const {
    const engine::Rect own = layout();
    // A zero size would divide into an infinite scale; a parent without size into none at all.
    if (!Positive(own.width) || !Positive(own.height) || !parent()) return {0, 0, 0};
    const engine::Rect p = parent()->layout();
    if (!Positive(p.width) || !Positive(p.height)) return {0, 0, 0};
    const float P = percentOfParentAxis / 100.0f;
    const float M = maxPercentOfAnotherAxis / 100.0f;
    // The smaller factor wins, so neither limit is passed. A 400x300 panel in an 800x450 parent,
    // both at 100 percent, gets min(2, 1.5) = 1.5 and is drawn 600x450.
    const float s = parentAxis == RelativeAxis::Width ? std::min(P * p.width / own.width, M * p.height / own.height)
                                                      : std::min(M * p.width / own.width, P * p.height / own.height);
    return {s, s, 0};
}

void ScaledPanel::ApplyRatio() {
    if (!IsEnabled) return;
    const engine::Rect own = layout();
    // CalculateScale answers zero in these cases, and writing that would make the panel vanish, so
    // the current scale is kept.
    if (!Positive(own.width) || !Positive(own.height) || !parent()) return;
    const engine::Rect p = parent()->layout();
    if (!Positive(p.width) || !Positive(p.height)) return;
    const engine::Vector3 scale = CalculateScale();
    style().scale = {scale.x, scale.y};
}

void ScaledPanel::Register() {
    engine::ElementFactory::Register<ScaledPanel>(TypeName)
        .Float("percent-of-parent-axis", [](ScaledPanel& e, float v) { e.percentOfParentAxis = v; })
        .Enum("parent-axis", {"Width", "Height"}, [](ScaledPanel& e, int v) { e.parentAxis = static_cast<RelativeAxis>(v); })
        .Float("max-percent-of-another-axis", [](ScaledPanel& e, float v) { e.maxPercentOfAnotherAxis = v; });
}

}  // namespace Brisel::Sdk
