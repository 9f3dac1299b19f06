#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

// A light source; its values are state for the game and tests, nothing is lit.
class Light : public Component {
public:
    // Stored in data as an int: only append.
    enum class Type { Spot = 0, Directional = 1, Point = 2, Area = 3 };

    Type type = Type::Point;
    float intensity = 1;
    Color color = Color::White();
    float range = 10;      // world units, spot and point lights
    float spotAngle = 30;  // degrees

    static void Reflect(TypeBuilder<Light>& type) {
        type.Field("type", &Light::type);
        type.Field("intensity", &Light::intensity).Range(0, 1e6);
        type.Field("color", &Light::color);
        type.Field("range", &Light::range).Range(0, 1e9);
        type.Field("spotAngle", &Light::spotAngle).Range(0, 179);
    }
};

}  // namespace engine
