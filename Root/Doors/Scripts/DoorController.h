#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <vector>

namespace Root::Doors::Scripts {

// A door that opens once per scene load by sliding its parts aside; the open state is not saved.
class DoorController : public engine::Component {
public:
    struct WrappedDoorItem {
        engine::Ref<engine::GameObject> part;
        engine::Vector3 openLocalPosition;

        static void Reflect(engine::TypeBuilder<WrappedDoorItem>& type);
    };

    // Bound in scene data to a use target or trigger. Only the first call does anything.
    void OpenDoor();

    static void Reflect(engine::TypeBuilder<DoorController>& type);

    std::vector<WrappedDoorItem> items;
    float animationDuration = 2;  // seconds, scaled
    std::shared_ptr<engine::AudioClip> clip;

    bool _isOpen = false;
};

}  // namespace Root::Doors::Scripts
