#pragma once

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Rendering/VideoClip.h"

#include <memory>
#include <string>

namespace Vorlun::Systems {

// A tape the VHS player knows: a tape item whose "Tag" equals ItemTag plays Clip.
struct VideoTape {
    std::string ItemTag;
    std::shared_ptr<engine::Texture> VideoTapeTex;  // the label; none: the player's default
    std::shared_ptr<engine::VideoClip> Clip;

    static void Reflect(engine::TypeBuilder<VideoTape>& type) {
        type.Field("ItemTag", &VideoTape::ItemTag);
        type.Field("VideoTapeTex", &VideoTape::VideoTapeTex);
        type.Field("Clip", &VideoTape::Clip);
    }
};

}  // namespace Vorlun::Systems
