#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

// One value of an effect with its override flag: a volume applies only overridden values.
template <typename T>
struct PostProcessParameter {
    T value{};
    bool overrideState = false;

    void Override(T v) {
        overrideState = true;
        value = v;
    }

    static void Reflect(TypeBuilder<PostProcessParameter>& type) {
        type.Field("value", &PostProcessParameter::value);
        type.Field("overrideState", &PostProcessParameter::overrideState);
    }
};

using FloatParameter = PostProcessParameter<float>;
using IntParameter = PostProcessParameter<int>;
using BoolParameter = PostProcessParameter<bool>;

// Settings of one post-process effect kind inside a profile.
class PostProcessEffect : public Asset {
public:
    bool enabled = true;
    // Set once `enabled` was overridden on this profile (the options switch effects this way).
    bool enabledOverride = false;

    void OverrideEnabled(bool on) {
        enabledOverride = true;
        enabled = on;
    }

    static void Reflect(TypeBuilder<PostProcessEffect>& type) {
        type.Field("enabled", &PostProcessEffect::enabled);
        type.Field("enabledOverride", &PostProcessEffect::enabledOverride);
    }
};

}  // namespace engine
