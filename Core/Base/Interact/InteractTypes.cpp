/*
 * Adds the crosshair, item event, message and object info component types to the shared type
 * registry, each under a string name equal to its class name without the namespace.
 */
#include "Core/Base/Interact/InteractTypes.h"

#include "Core/Base/Interact/CrosshairReticle.h"
#include "Core/Base/Interact/ItemEvent.h"
#include "Core/Base/Interact/Message.h"
#include "Core/Base/Interact/UIObjectInfo.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterInteractTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::UI::CrosshairReticle>("CrosshairReticle");
    registry.Add<Vorlun::Systems::ItemEvent>("ItemEvent");
    registry.Add<Vorlun::Systems::Message>("Message");
    registry.Add<Vorlun::Systems::UIObjectInfo>("UIObjectInfo");
}
