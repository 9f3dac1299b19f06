#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace Brisel::Sdk {

// One authored entry of the music and sound catalogue.
class BaseAudio : public engine::Asset {
public:
    std::string Name;      // looked up by exact, case-sensitive equality
    std::string Category;  // several entries may share one
    std::string NameInStreamingAssets;  // kept from the authored data; nothing reads it
    std::shared_ptr<engine::AudioClip> AudioClip;
    float Volume = 1;  // the entry's own volume, 0-1

    static void Reflect(engine::TypeBuilder<BaseAudio>& type);
};

}  // namespace Brisel::Sdk
