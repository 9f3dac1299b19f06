/*
 * Passes the component's enable and destroy callbacks on as UI events, which listeners bind
 * through the reflected fields.
 */
#include "Core/Base/UI/Selectables/DropdownEvents.h"

void DropdownEvents::OnEnable() { OnShow.Invoke(); }

void DropdownEvents::OnDestroy() { OnHide.Invoke(); }

void DropdownEvents::Reflect(engine::TypeBuilder<DropdownEvents>& type) {
    type.Field("OnShow", &DropdownEvents::OnShow);
    type.Field("OnHide", &DropdownEvents::OnHide);
}
