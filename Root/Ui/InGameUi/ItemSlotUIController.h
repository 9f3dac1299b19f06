#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace Root::Ui::InGameUi {

// One slot of the item bar: the item's picture, a highlighted background while selected, the
// button the player taps and the ad badge of the extend slot. The bar owns and drives it.
class ItemSlotUIController : public engine::Component {
public:
    engine::Ref<engine::Image> slotImage;
    std::shared_ptr<engine::Sprite> selectedSprite;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> adImage;

    void ChangeSelect(bool selected);
    // No sprite hides the item picture.
    void SetImage(const std::shared_ptr<engine::Sprite>& sprite);
    void SetAd(bool ad);

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<ItemSlotUIController>& type);

private:
    // The bar may select a slot in the frame that created it, before its start.
    void CaptureBackground();

    std::shared_ptr<engine::Sprite> _usualSprite;
    engine::Ref<engine::Image> _backgroundImage;
    bool captured_ = false;
};

}  // namespace Root::Ui::InGameUi
