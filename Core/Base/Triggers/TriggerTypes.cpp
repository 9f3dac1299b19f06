/*
 * Registers components for animation, breakable objects, interaction events, object lifetime and
 * level triggers with the engine's type registry. It is one flat list run against the registry
 * singleton, pairing each class with a text name. A nested record is named after its owner, a dot
 * and itself, and is added ahead of that owner.
 */
#include "Core/Base/Triggers/TriggerTypes.h"

#include "Core/Base/Animation/AnimatedTiledTexture.h"
#include "Core/Base/Animation/AnimationPlayEvent.h"
#include "Core/Base/Animation/AnimationSoundEvents.h"
#include "Core/Base/Animation/Rotator.h"
#include "Core/Base/DynamicObjects/BreakableObject.h"
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"
#include "Core/Base/Interact/Misc/Events/InteractWithItem.h"
#include "Core/Base/Misc/DestroyAfter.h"
#include "Core/Base/Misc/DestroyAfterCall.h"
#include "Core/Base/Misc/DisableEnableEvent.h"
#include "Core/Base/Misc/OnDestroyEvent.h"
#include "Core/Base/Triggers/Audio/AmbienceZone.h"
#include "Core/Base/Triggers/Events/DamageOverTime.h"
#include "Core/Base/Triggers/Events/ObjectSpawner.h"
#include "Core/Base/Triggers/Events/OutOfBoundary.h"
#include "Core/Base/Triggers/Events/TriggerAnimation.h"
#include "Core/Base/Triggers/Events/TriggerEvent.h"
#include "Core/Base/Triggers/Jumpscare/JumpscareTrigger.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterTriggerTypes() {
    using namespace Vorlun::Systems;
    // The using directive above is confined to this function, so the short type names do not
    // spread to the rest of the file.
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // Sorted by folder; records before the types that hold them.
    registry.Add<AnimatedTiledTexture>("AnimatedTiledTexture");
    registry.Add<AnimationPlayEvent>("AnimationPlayEvent");
    // The dotted name mirrors the C++ scope and keeps this record apart from one of the same short
    // name in another class.
    registry.Add<AnimationSoundEvents::SoundEvents>("AnimationSoundEvents.SoundEvents");
    registry.Add<AnimationSoundEvents>("AnimationSoundEvents");
    registry.Add<Rotator>("Rotator");
    // KeepRange precedes BreakableObject for the same reason as the sound record above; swapping
    // the two would break the order this list keeps.
    registry.Add<BreakableObject::KeepRange>("BreakableObject.KeepRange");
    registry.Add<BreakableObject>("BreakableObject");
    registry.Add<InteractEvents>("InteractEvents");
    registry.Add<InteractWithItem>("InteractWithItem");
    registry.Add<DestroyAfter>("DestroyAfter");
    registry.Add<DestroyAfterCall>("DestroyAfterCall");
    registry.Add<DisableEnableEvent>("DisableEnableEvent");
    registry.Add<OnDestroyEvent>("OnDestroyEvent");
    // The trigger volumes start here, in the order of their Audio, Events and Jumpscare folders.
    registry.Add<AmbienceZone>("AmbienceZone");
    registry.Add<DamageOverTime>("DamageOverTime");
    registry.Add<ObjectSpawner>("ObjectSpawner");
    registry.Add<OutOfBoundary>("OutOfBoundary");
    registry.Add<TriggerAnimation>("TriggerAnimation");
    registry.Add<TriggerEvent>("TriggerEvent");
    registry.Add<JumpscareTrigger>("JumpscareTrigger");
}
