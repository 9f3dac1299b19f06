#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// The held flashlight. Only its scare flicker is here so far; the light itself comes with the
// light items.
class FlashlightItem : public engine::Component {
public:
    // A scare makes the light flicker.
    void Event_Scare() { ++scares_; }
    // Scares received since creation.
    int scares() const { return scares_; }

    static void Reflect(engine::TypeBuilder<FlashlightItem>& type) {
        type.Method("Event_Scare", &FlashlightItem::Event_Scare);
    }

private:
    int scares_ = 0;
};

}  // namespace Vorlun::Player
