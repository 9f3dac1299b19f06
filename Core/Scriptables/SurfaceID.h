#pragma once

namespace Vorlun::Systems {

// How a scene object's surface is found. Stored in data as an int: only append.
enum class SurfaceID { Tag = 0, Texture = 1, TexOrTag = 2 };

}  // namespace Vorlun::Systems
