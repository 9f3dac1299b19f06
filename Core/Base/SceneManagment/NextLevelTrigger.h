#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <string>

namespace Vorlun::Systems {

class Vorlun_GameManager;

// A level exit, used or walked into. It fires once, and counts as fired only once a change has
// really started, so an exit the game manager refused can be tried again.
class NextLevelTrigger : public engine::Component, public engine::ITriggerListener {
public:
    std::string nextLevelName;
    // A plain scene load: no hand-over keys, no loading scene, no carried state.
    bool simpleChange = false;
    // Fire when the player walks in, not only when used.
    bool triggerChange = false;
    engine::Ref<Vorlun_GameManager> gameManager;
    bool isChanging = false;

    // The interaction message.
    void UseObject();
    void ChangeScene();

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<NextLevelTrigger>& type);

private:
    void Fire();
    // True when the change started.
    bool TryChangeScene();
};

}  // namespace Vorlun::Systems
