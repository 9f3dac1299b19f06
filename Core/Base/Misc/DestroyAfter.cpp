/*
 * Asks the engine for a delayed destruction at start, and for one without delay on disable, unless
 * the scene is being torn down or the component already reports a pending destroy.
 */
#include "Core/Base/Misc/DestroyAfter.h"

#include "Engine/Core/Runtime.h"

namespace Vorlun::Systems {

void DestroyAfter::OnStart() { engine::Destroy(&gameObject(), destroyAfter); }

void DestroyAfter::OnDisable() {
    // A scene being unloaded ends everything anyway.
    if (engine::Runtime::Get().IsTearingDownScene() || IsPendingDestroy()) return;
    engine::Destroy(&gameObject());
}

void DestroyAfter::Reflect(engine::TypeBuilder<DestroyAfter>& type) {
    type.Field("destroyAfter", &DestroyAfter::destroyAfter).Range(0, 1e6);
}

}  // namespace Vorlun::Systems
