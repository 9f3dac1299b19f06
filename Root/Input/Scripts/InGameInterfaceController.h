#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Slider;
class Sprite;
}  // namespace engine

namespace Root::Input {

// The phone HUD's use and shoot buttons. Other components name why a button is needed (the
// crosshair on something usable, a held prop, a drawn stun gun); after every frame this shows at
// most one of the two buttons with the picture of its reason. What a press does is bound in data.
class InGameInterfaceController : public engine::Component {
public:
    // A picture for one reason name.
    struct UseButtonImage {
        std::string useCase;
        std::shared_ptr<engine::Sprite> sprite;

        static void Reflect(engine::TypeBuilder<UseButtonImage>& type);
    };

    engine::Ref<engine::GameObject> useButton;
    engine::Ref<engine::GameObject> shootButton;
    engine::Ref<engine::Image> useButtonImage;
    engine::Ref<engine::Image> shootButtonImage;
    std::vector<UseButtonImage> useButtonImages;
    engine::Ref<engine::Slider> ElectricitySlider;

    // Each name is listed once; removing one that is not listed does nothing.
    void AddUseReason(const std::string& caseName);
    void RemoveUseReason(const std::string& caseName);
    void AddItemReason(const std::string& caseName);
    void RemoveItemReason(const std::string& caseName);

    const std::vector<std::string>& UseReasons() const { return _useReasons; }
    const std::vector<std::string>& ItemReasons() const { return _itemUseReason; }

    void OnStart() override;
    void OnAfterFrame() override;

    static void Reflect(engine::TypeBuilder<InGameInterfaceController>& type);

private:
    // What one button shows, to print a line only when it changes.
    struct Shown {
        bool visible = false;
        const engine::Sprite* sprite = nullptr;
        bool operator==(const Shown&) const = default;
    };

    std::shared_ptr<engine::Sprite> PictureFor(const std::string& reason,
                                               const std::shared_ptr<engine::Sprite>& fallback) const;
    void CaptureDefaults();
    void UpdateSlider() const;
    void Show(const engine::Ref<engine::GameObject>& button, const engine::Ref<engine::Image>& image,
              const std::shared_ptr<engine::Sprite>& picture, Shown& last, const char* label);
    void Hide(const engine::Ref<engine::GameObject>& button, Shown& last, const char* label);

    std::shared_ptr<engine::Sprite> _defaultUseButtonSprite;
    std::shared_ptr<engine::Sprite> _defaultShootButtonSprite;
    std::vector<std::string> _useReasons;
    std::vector<std::string> _itemUseReason;

    bool defaultsCaptured_ = false;
    // Both buttons count as hidden before the first frame, so a HUD that starts hidden says nothing.
    Shown useShown_;
    Shown shootShown_;
};

}  // namespace Root::Input
