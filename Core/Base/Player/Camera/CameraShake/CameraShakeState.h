#pragma once

namespace Vorlun::Player {

// The phase of one camera shake.
enum class CameraShakeState { FadingIn = 0, FadingOut = 1, Sustained = 2, Inactive = 3 };

}  // namespace Vorlun::Player
