#pragma once

#include "Sdk/UI/Documents/RelativeAxis.h"

#include "Engine/Math/Vector.h"
#include "Engine/UIDocument/VisualElement.h"

namespace Brisel::Sdk {

// A container that scales itself uniformly to fill a percentage of its parent along one axis,
// without passing a percentage of the other. Its layout size stays as authored; only its drawn
// scale changes. Every pop-up panel is one.
class ScaledPanel : public engine::VisualElement {
public:
    static constexpr const char* TypeName = "Brisel.Sdk.ScaledPanel";

    ScaledPanel();

    float percentOfParentAxis = 100;
    RelativeAxis parentAxis = RelativeAxis::Width;
    float maxPercentOfAnotherAxis = 100;
    // While false the panel leaves its scale alone, so a tween of it is not overwritten by layout.
    bool IsEnabled = true;

    // (s, s, 0), or (0, 0, 0) while the panel or its parent has no laid-out size. Changes nothing.
    engine::Vector3 CalculateScale() const;
    // Sets the drawn scale to CalculateScale() when there is one to set.
    void ApplyRatio();

    void OnAttributesRead() override { ApplyRatio(); }
    static void Register();
};

}  // namespace Brisel::Sdk
