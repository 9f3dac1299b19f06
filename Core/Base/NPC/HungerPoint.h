#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace Vorlun::Systems {

// A food spot: a meal keeps a zombie fed for a while and gives back some health.
class HungerPoint : public engine::Component {
public:
    struct IntRange {
        int x = 0;
        int y = 0;
        static void Reflect(engine::TypeBuilder<IntRange>& type) {
            type.Field("x", &IntRange::x);
            type.Field("y", &IntRange::y);
        }
    };
    struct HungerPoints {
        float hungerPoints = 0;
        int healthPoints = 0;
    };

    engine::Vector2 hungerPoints = engine::Vector2(60, 120);  // seconds fed, both ends included
    IntRange healthRecover{20, 40};                           // health restored, the top excluded

    HungerPoints GetHungerPoints() const;

    static void Reflect(engine::TypeBuilder<HungerPoint>& type);
};

}  // namespace Vorlun::Systems
