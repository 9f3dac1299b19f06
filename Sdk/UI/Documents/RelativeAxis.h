#pragma once

namespace Brisel::Sdk {

// The parent's side a layout element measures itself against. Authored in layouts by name.
enum class RelativeAxis { Width = 0, Height = 1 };

}  // namespace Brisel::Sdk
