/*
 * Runs the registration function of each engine module in a fixed order, rendering first and UI
 * documents last; a module's types become available to data only once its function has been
 * called.
 */
#include "Engine/Core/EngineTypes.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Navigation/NavigationTypes.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "Engine/UI/UITypes.h"
#include "Engine/Timeline/TimelineTypes.h"
#include "Engine/UIDocument/UIDocumentTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterRenderingTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterTimelineTypes();
    RegisterUITypes();
    RegisterUIDocumentTypes();
}

}  // namespace engine
