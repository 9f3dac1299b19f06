/*
 * Derives one side of the element from the other, again on each geometry change and once its
 * attributes are read.
 */
#include "Sdk/UI/Documents/RatioPanel.h"

#include "Engine/UIDocument/ElementFactory.h"

#include <cmath>

namespace Brisel::Sdk {

RatioPanel::RatioPanel() : engine::VisualElement(TypeName) {
    RegisterGeometryChanged([this](const engine::GeometryChangedEvent&) { ApplyRatio(); });
    ApplyRatio();
}

void RatioPanel::ApplyRatio() {
    const engine::Rect own = layout();
    // Without this check a NaN size would be written into the style as a pixel length.
    if (std::isnan(own.width) || std::isnan(own.height)) return;
    const float R = ratioPercent / 100.0f;
    // With ratioPercent 50 and a height of 200, the width becomes 100 pixels.
    if (relativeAxis == RelativeAxis::Width) style().width = engine::Length::Px(R * own.height);
    else style().height = engine::Length::Px(R * own.width);
}

void RatioPanel::Register() {
    engine::ElementFactory::Register<RatioPanel>(TypeName)
        .Float("ratio-percent", [](RatioPanel& e, float v) { e.ratioPercent = v; })
        .Enum("relative-axis", {"Width", "Height"}, [](RatioPanel& e, int v) { e.relativeAxis = static_cast<RelativeAxis>(v); });
}

}  // namespace Brisel::Sdk
