#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Root::Scrap::Scripts {

class EngineSlotController;

// An engine lying in the world as a draggable prop. Its grab and release (bound in scene data to
// the prop's drag events) tell the quick inventory which engine the player drags; an engine that
// already sits in its socket hides at start.
class EngineController : public engine::Component {
public:
    std::string engineName;
    bool _inHands = false;

    void OnStart() override;
    void OnDestroy() override;
    void OnDrag();
    void OnRelease();

    // Called by the socket that moves this engine in; an engine that goes before the move ends
    // lets the socket record the installation at once.
    void BeginInstall(EngineSlotController& socket);
    void EndInstall() { installingInto_.Reset(); }

    static void Reflect(engine::TypeBuilder<EngineController>& type);

private:
    engine::Ref<EngineSlotController> installingInto_;
};

}  // namespace Root::Scrap::Scripts
