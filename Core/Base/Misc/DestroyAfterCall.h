#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Ends its object a given time after an editor event or a caller asks.
class DestroyAfterCall : public engine::Component {
public:
    void DestroyObject(float seconds);

    static void Reflect(engine::TypeBuilder<DestroyAfterCall>& type);
};

}  // namespace Vorlun::Systems
