#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace Vorlun::Systems {

// A world object opening the player's fixed storage, kept by the inventory itself.
class InventoryFixedContainer : public engine::Component {
public:
    std::string ContainerName = "Container";
    std::shared_ptr<engine::AudioClip> OpenSound;
    float Volume = 1;

    // The receiver of the interaction message "UseObject".
    void UseObject();

    static void Reflect(engine::TypeBuilder<InventoryFixedContainer>& type);
};

}  // namespace Vorlun::Systems
