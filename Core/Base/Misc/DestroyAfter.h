#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Ends its object a while after the scene starts, or at once when it is switched off earlier.
class DestroyAfter : public engine::Component {
public:
    float destroyAfter = 10;  // seconds

    void OnStart() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DestroyAfter>& type);
};

}  // namespace Vorlun::Systems
