#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {

// A sound as far as a headless build needs it: its name and length. Nothing is decoded.
class AudioClip : public Asset {
public:
    float length = 0;  // seconds

    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // The asset's name, or the one given at creation.
    const std::string& name() const { return name_.empty() ? assetName() : name_; }

    static void Reflect(TypeBuilder<AudioClip>& type) { type.Field("length", &AudioClip::length).Range(0, 1e6); }

private:
    std::string name_;
};

}  // namespace engine
