#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

// An exit door: starts the level change to the next scene, entering it by this door's number.
class EnterDoorController : public engine::Component {
public:
    static constexpr int NoNumber = -1;

    // Bound in scene data to the door's use target.
    void Enter();

    static void Reflect(engine::TypeBuilder<EnterDoorController>& type);

    std::string nextSceneName;
    int enterNumber = NoNumber;
    // Where a route marker for this door is drawn.
    engine::Ref<engine::GameObject> hintDoorTransform;
};
