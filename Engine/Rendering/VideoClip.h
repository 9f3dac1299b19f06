#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A video as far as a headless build needs it: its name, length and frame rate. Nothing is decoded.
class VideoClip : public Asset {
public:
    double length = 0;     // seconds
    double frameRate = 30;  // frames per second

    static std::shared_ptr<VideoClip> Create(std::string name, double lengthSeconds, double framesPerSecond = 30);
    // The asset's name, or the one given at creation.
    const std::string& name() const { return name_.empty() ? assetName() : name_; }
    // Whole frames in the clip; 0 without a usable length or rate.
    int64_t frameCount() const;

    static void Reflect(TypeBuilder<VideoClip>& type) {
        type.Field("length", &VideoClip::length).Range(0, 1e6);
        type.Field("frameRate", &VideoClip::frameRate).Range(0, 1000);
    }

private:
    std::string name_;
};

}  // namespace engine
