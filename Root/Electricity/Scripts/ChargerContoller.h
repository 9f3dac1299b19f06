#pragma once

#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

namespace Root::Electricity::Scripts {

// A charger station: once its long-use fixture completes, it refills the scene's pool step by
// step up to the maximum and makes the fixture usable again.
class ChargerContoller : public engine::Component {
public:
    static constexpr float Step = 1.0f;
    static constexpr double StepWaitSeconds = 0.01;

    void OnStart() override;

    // Bound by the scene to the fixture's end event. Starts the refill and returns at once.
    void Reload();

    static void Reflect(engine::TypeBuilder<ChargerContoller>& type);

    engine::Ref<Vorlun::Systems::DynamicObject> _dynamicObject;

private:
    engine::Routine ReloadAnimation();
};

}  // namespace Root::Electricity::Scripts
