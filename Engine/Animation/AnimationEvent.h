#pragma once

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/Variant.h"

#include <string>

namespace engine {

// A call by name at a clip time, with no argument or one int, float or text.
struct AnimationEvent {
    float time = 0;        // seconds into the clip
    std::string function;  // registered method on the animated object's components
    std::string argType;   // "", "int", "float" or "string"
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;

    Variant Argument() const {
        if (argType == "int") return intParameter;
        if (argType == "float") return floatParameter;
        if (argType == "string") return stringParameter;
        return {};
    }

    static void Reflect(TypeBuilder<AnimationEvent>& type) {
        type.Field("time", &AnimationEvent::time).Range(0, 1e6);
        type.Field("function", &AnimationEvent::function);
        type.Field("argType", &AnimationEvent::argType);
        type.Field("int", &AnimationEvent::intParameter);
        type.Field("float", &AnimationEvent::floatParameter);
        type.Field("string", &AnimationEvent::stringParameter);
    }
};

}  // namespace engine
