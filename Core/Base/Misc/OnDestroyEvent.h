#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

namespace Vorlun::Systems {

// Fires an editor event when its object is destroyed.
class OnDestroyEvent : public engine::Component {
public:
    engine::UIEvent<> m_Event;

    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<OnDestroyEvent>& type);
};

}  // namespace Vorlun::Systems
