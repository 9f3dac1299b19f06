/*
 * Opens a door by sliding each listed part to its open position, then removes the highlight,
 * changes the object's layer and plays the sound. A flag set at the very start makes later calls
 * return at once, so neither the movement nor the sound repeats. Nothing here closes the door
 * again.
 */
#include "Root/Doors/Scripts/DoorController.h"

#include "Root/Common/OutlineController.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Tween/Tweens.h"

namespace Root::Doors::Scripts {

namespace {
constexpr const char* Tag = "DoorController";
constexpr int DefaultLayer = 0;
}  // namespace

void DoorController::OpenDoor() {
    if (_isOpen) return;
    _isOpen = true;
    for (const WrappedDoorItem& item : items) {
        engine::GameObject* part = item.part.Get();
        if (!part) {
            engine::LogError(Tag, "an item of " + gameObject().Path() + " has no part; it stays shut.");
            // One bad entry does not hold up the others; the remaining parts still slide.
            continue;
        }
        // The target is relative to the part's parent, and all parts get the same duration, so
        // they move together.
        engine::Tweens::LocalMove(part->transform(), item.openLocalPosition, animationDuration)->SetTarget(*part);
    }
    if (auto* outline = gameObject().GetComponent<Common::OutlineController>()) {
        // The original material is put back before the component is switched off; otherwise an
        // open door could keep its highlight.
        outline->DisableEffect();
        outline->SetEnabled(false);
    }
    // Off the interactable layer: the crosshair no longer offers an open door.
    gameObject().SetLayer(DefaultLayer);
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(clip);
    } else {
        engine::LogError(Tag, "no AudioSource on " + gameObject().Path() + "; the door opens silently.");
    }
}

void DoorController::WrappedDoorItem::Reflect(engine::TypeBuilder<WrappedDoorItem>& type) {
    type.Field("part", &WrappedDoorItem::part);
    type.Field("openLocalPosition", &WrappedDoorItem::openLocalPosition);
}

void DoorController::Reflect(engine::TypeBuilder<DoorController>& type) {
    type.Field("items", &DoorController::items);
    type.Field("animationDuration", &DoorController::animationDuration);
    type.Field("clip", &DoorController::clip);
    type.Method("OpenDoor", &DoorController::OpenDoor);
}

}  // namespace Root::Doors::Scripts
