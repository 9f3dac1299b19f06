#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace Vorlun::Player {

// A world pickup that heals the player when used; it stays in the world when the heal is refused.
class Heal : public engine::Component {
public:
    float HealAmout = 0;
    std::shared_ptr<engine::AudioClip> HealSound;
    float HealVolume = 1;

    // The interaction's message.
    void UseObject();

    static void Reflect(engine::TypeBuilder<Heal>& type);
};

}  // namespace Vorlun::Player
