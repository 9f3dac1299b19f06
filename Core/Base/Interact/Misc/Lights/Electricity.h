#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// A world power source that lamps, switches and lights follow; bound events switch it. Not the
// player's electricity store.
class Electricity : public engine::Component {
public:
    bool isPoweredOn = true;  // saved as a marked field
    std::string offHint;
    float hintTime = 3;  // seconds
    engine::Ref<engine::GameObject> LampIndicator;

    void SwitchElectricity(bool power);
    void ShowOffHint();

    static void Reflect(engine::TypeBuilder<Electricity>& type);
};

}  // namespace Vorlun::Systems
