#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace Vorlun::Systems {

// Plays a named clip once when an editor event calls it; optionally ends its object, or tells
// another object, once the clip has run out.
class AnimationPlayEvent : public engine::Component {
public:
    // Named as the engine's wrap modes. Stored as ints: only append.
    enum class WrapModes { Default = 0, Once = 1, Loop = 2, PingPong = 3, ClampForever = 4 };

    engine::Ref<engine::Animation> m_animation;
    std::string animationName;
    WrapModes wrapMode = WrapModes::Default;
    bool destroyAfterPlay = false;
    bool sendDestroyEvent = false;
    engine::Ref<engine::GameObject> destroyEventObj;
    bool isPlayed = false;  // saved by the save game

    void PlayAnimation();

    static void Reflect(engine::TypeBuilder<AnimationPlayEvent>& type);

private:
    engine::Routine DestroyAfterPlay();
};

}  // namespace Vorlun::Systems
