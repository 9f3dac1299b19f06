#pragma once

namespace Brisel::Sdk {

// As RelativeAxis, with None for "not relative". Authored in layouts by name.
enum class RelativeAxisWithNone { None = 0, Width = 1, Height = 2 };

}  // namespace Brisel::Sdk
