#pragma once

namespace Brisel::Sdk {

// Which sides a percentage resize changes.
enum class SideType { Height = 0, Width = 1, HeightAndWidth = 2 };

}  // namespace Brisel::Sdk
