#pragma once

#include "Sdk/UI/Documents/RelativeAxis.h"

#include "Engine/UIDocument/VisualElement.h"

namespace Brisel::Sdk {

// A container that keeps one side at a percentage of the other: with relative axis Width its width
// follows its height, with Height its height follows its width.
class RatioPanel : public engine::VisualElement {
public:
    static constexpr const char* TypeName = "Brisel.Sdk.RatioPanel";

    RatioPanel();

    float ratioPercent = 100;
    RelativeAxis relativeAxis = RelativeAxis::Width;

    // Sets the following side in pixels, once laid out.
    void ApplyRatio();

    void OnAttributesRead() override { ApplyRatio(); }
    static void Register();
};

}  // namespace Brisel::Sdk
