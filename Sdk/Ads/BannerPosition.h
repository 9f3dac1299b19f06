#pragma once

namespace Brisel::Sdk {

// Shared with the game layer: only append.
enum class BannerPosition { Bottom = 0, Up = 1 };

}  // namespace Brisel::Sdk
