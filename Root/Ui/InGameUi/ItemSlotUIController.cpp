/*
 * Changes a slot's look by swapping sprites on two images: the background on its own object and
 * the separate item picture. The normal background is remembered once, before the first highlight
 * can replace it, and ChangeSelect switches between that and selectedSprite.
 */
#include "Root/Ui/InGameUi/ItemSlotUIController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"

namespace Root::Ui::InGameUi {

void ItemSlotUIController::OnStart() { CaptureBackground(); }

void ItemSlotUIController::CaptureBackground() {
    // A second capture after a selection would store the highlight as the usual sprite, and
    // deselecting would no longer restore the background.
    if (captured_) return;
    captured_ = true;
    engine::Image* background = gameObject().GetComponent<engine::Image>();
    _backgroundImage = background;
    if (background) _usualSprite = background->sprite;
}

void ItemSlotUIController::ChangeSelect(bool selected) {
    CaptureBackground();
    if (engine::Image* background = _backgroundImage.Get())
        background->sprite = selected ? selectedSprite : _usualSprite;
}

void ItemSlotUIController::SetImage(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Image* image = slotImage.Get();
    if (!image) return;
    if (!sprite) {
        // Hides the picture by disabling the image; its old sprite stays set until the next
        // non-null one.
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);
    image->sprite = sprite;
}

void ItemSlotUIController::SetAd(bool ad) {
    if (engine::GameObject* badge = adImage.Get()) badge->SetActive(ad);
}

void ItemSlotUIController::Reflect(engine::TypeBuilder<ItemSlotUIController>& type) {
    type.Field("slotImage", &ItemSlotUIController::slotImage);
    type.Field("selectedSprite", &ItemSlotUIController::selectedSprite);
    type.Field("button", &ItemSlotUIController::button);
    type.Field("adImage", &ItemSlotUIController::adImage);
}

}  // namespace Root::Ui::InGameUi
