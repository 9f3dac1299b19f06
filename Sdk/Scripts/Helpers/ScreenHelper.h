#pragma once

#include "Engine/Math/Vector.h"

#include <optional>

namespace Brisel::Sdk {

// Screen points for the ad package, which places banners in density-independent units on phones.
class ScreenHelper {
public:
    // Pixels to dp on the phone (px / (dpi / 160)); unchanged elsewhere. None, with an error, when the
    // screen reports no density.
    static std::optional<engine::Vector2> ConvertPositionToDpi(engine::Vector2 position);
};

}  // namespace Brisel::Sdk
