#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Brisel::Sdk::UI::Canvas::Scripts {

// Scales its object once, by whether the screen is a tablet's (height under 1.5 × width) or a phone's.
class ResolutionScaler : public engine::Component {
public:
    engine::Vector2 tabletScale{1, 1};
    engine::Vector2 phoneScale{1, 1};

    void OnCreate() override;
    void Scale();

    static void Reflect(engine::TypeBuilder<ResolutionScaler>& type);

private:
    bool _alreadyScaled = false;
};

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
