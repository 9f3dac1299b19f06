#include "Sdk/UI/Canvas/Scripts/ResolutionScaler.h"

#include "Sdk/Scripts/Helpers/DeviceHelper.h"

namespace Brisel::Sdk::UI::Canvas::Scripts {

void ResolutionScaler::OnCreate() { Scale(); }

void ResolutionScaler::Scale() {
    if (_alreadyScaled) return;
    _alreadyScaled = true;
    const engine::Vector2 scale = DeviceHelper::IsTablet() ? tabletScale : phoneScale;
    // A rectangle transform scales through its object's transform; z is 0, as authored for flat UI.
    transform().SetLocalScale(engine::Vector3{scale.x, scale.y, 0});
}

void ResolutionScaler::Reflect(engine::TypeBuilder<ResolutionScaler>& type) {
    type.Field("tabletScale", &ResolutionScaler::tabletScale);
    type.Field("phoneScale", &ResolutionScaler::phoneScale);
}

}  // namespace Brisel::Sdk::UI::Canvas::Scripts
