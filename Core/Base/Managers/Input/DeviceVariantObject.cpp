/*
 * Updates a prompt image when the input device changes. ChangeDevice picks the entries for that
 * device, finds each bound part through InputHandler by action and binding index, and turns its
 * current path, override included, into a sprite.
 */
#include "Core/Base/Managers/Input/DeviceVariantObject.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Image.h"

namespace Vorlun::Systems {

using Kestrane::Input::InputHandler;

bool DeviceVariantObject::ChangeDevice(InputHandler::Device device) {
    // The default is stored, so later calls reuse it.
    if (!actionImageObj) actionImageObj = &gameObject();
    // Hiding does not end the call; matching entries still update the image.
    if (device == InputHandler::Device::MouseKeyboard && disableOnPC) gameObject().SetActive(false);
    for (const DeviceChange& entry : deviceChangeActions) {
        if (entry.device != device || entry.bindingIndex < 0) continue;
        engine::GameObject* target = actionImageObj.Get();
        auto* image = target ? target->GetComponent<engine::Image>() : nullptr;
        // A missing image ends the call, as every entry shares this target; a missing part or
        // sprite asset below skips only its own entry.
        if (!image) {
            engine::LogError("DeviceVariantObject", "Cannot find Image Component for Icon Change!");
            return false;
        }
        Kestrane::Input::ActionBinding* record = InputHandler::BindingOf(actionReference.ActionName, actionReference.ActionMap);
        const Kestrane::Input::ActionBinding::CompositePart* part = record ? record->Find(entry.bindingIndex) : nullptr;
        std::shared_ptr<Kestrane::Input::CrossPlatformSprites> sprites = InputHandler::GetSprites();
        if (!part || !sprites) {
            engine::LogError("DeviceVariantObject", "There was an error setting up device variant object on " + target->name());
            continue;
        }
        // With several matching entries, the last one that resolves decides the picture.
        image->sprite = Kestrane::Input::CrossPlatformSprites::SpriteOf(sprites->GetSprite(part->GetBindingPath(), device));
    }
    return true;
}

void DeviceVariantObject::Reflect(engine::TypeBuilder<DeviceVariantObject>& type) {
    type.Field("actionImageObj", &DeviceVariantObject::actionImageObj);
    type.Field("disableOnPC", &DeviceVariantObject::disableOnPC);
    type.Field("deviceChangeActions", &DeviceVariantObject::deviceChangeActions);
    type.Field("actionReference", &DeviceVariantObject::actionReference);
}

}  // namespace Vorlun::Systems
