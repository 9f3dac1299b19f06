/*
 * Schedules its object's destruction with a delay the caller chooses, through a method that
 * Reflect exposes by name.
 */
#include "Core/Base/Misc/DestroyAfterCall.h"

#include "Engine/Core/Runtime.h"

namespace Vorlun::Systems {

void DestroyAfterCall::DestroyObject(float seconds) { engine::Destroy(&gameObject(), seconds); }

void DestroyAfterCall::Reflect(engine::TypeBuilder<DestroyAfterCall>& type) {
    type.Method("DestroyObject", &DestroyAfterCall::DestroyObject);
}

}  // namespace Vorlun::Systems
