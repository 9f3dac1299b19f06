#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Marks its object to survive scene loads (its root, as the engine keeps whole trees).
class DontDestroyLoad : public engine::Component {
public:
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<DontDestroyLoad>& type) { (void)type; }
};

}  // namespace Vorlun::Systems
