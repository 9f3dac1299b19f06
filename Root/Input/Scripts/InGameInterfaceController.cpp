/*
 * Chooses which of the two HUD buttons is visible after each frame and feeds the electricity
 * slider. Other components add and remove named reasons; OnAfterFrame reads both lists, lets use
 * reasons win over item reasons, finds a picture through PictureFor and applies it with Show and
 * Hide. Those two remember the last reported state of each button, so an observation goes out only
 * when something changes.
 */
#include "Root/Input/Scripts/InGameInterfaceController.h"

#include "Root/Electricity/Scripts/ElectricityController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Sprite.h"

#include <algorithm>

namespace Root::Input {

namespace {

// Reasons are not counted: two adds of one name are undone by a single remove.
void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

std::string SpriteName(const engine::Sprite* sprite) { return sprite ? sprite->name() : std::string("none"); }

}  // namespace

void InGameInterfaceController::AddUseReason(const std::string& caseName) { AddOnce(_useReasons, caseName); }
void InGameInterfaceController::RemoveUseReason(const std::string& caseName) { std::erase(_useReasons, caseName); }
void InGameInterfaceController::AddItemReason(const std::string& caseName) { AddOnce(_itemUseReason, caseName); }
void InGameInterfaceController::RemoveItemReason(const std::string& caseName) { std::erase(_itemUseReason, caseName); }

void InGameInterfaceController::OnStart() { CaptureDefaults(); }

// Must run before Show first replaces an image's sprite, or a reason's picture would be kept as
// the default. OnAfterFrame calls it too, so the order holds even if that runs before OnStart; the
// flag makes later calls do nothing.
void InGameInterfaceController::CaptureDefaults() {
    if (defaultsCaptured_) return;
    defaultsCaptured_ = true;
    if (engine::Image* image = useButtonImage.Get()) _defaultUseButtonSprite = image->sprite;
    if (engine::Image* image = shootButtonImage.Get()) _defaultShootButtonSprite = image->sprite;
}

std::shared_ptr<engine::Sprite> InGameInterfaceController::PictureFor(
    const std::string& reason, const std::shared_ptr<engine::Sprite>& fallback) const {
    // The first entry with a matching name wins, and its sprite is used even when it is null; the
    // fallback serves only unlisted reasons.
    for (const UseButtonImage& entry : useButtonImages)
        if (entry.useCase == reason) return entry.sprite;
    return fallback;
}

void InGameInterfaceController::OnAfterFrame() {
    CaptureDefaults();
    UpdateSlider();

    // With the reasons "a" and "b" the default picture is shown; once "a" is removed, "b" is alone
    // and its own picture appears.
    if (!_useReasons.empty()) {
        // Two reasons at once (pointing at a door while holding a prop) have no picture of their own.
        const std::shared_ptr<engine::Sprite> picture = _useReasons.size() == 1
                                                            ? PictureFor(_useReasons.front(), _defaultUseButtonSprite)
                                                            : _defaultUseButtonSprite;
        Show(useButton, useButtonImage, picture, useShown_, "Use button");
        Hide(shootButton, shootShown_, "Shoot button");
        return;
    }
    Hide(useButton, useShown_, "Use button");
    if (_itemUseReason.empty()) {
        Hide(shootButton, shootShown_, "Shoot button");
        return;
    }
    // Unlike use reasons, several item reasons do not fall back to the default: the one added
    // earliest supplies the picture.
    Show(shootButton, shootButtonImage, PictureFor(_itemUseReason.front(), _defaultShootButtonSprite), shootShown_,
         "Shoot button");
}

void InGameInterfaceController::UpdateSlider() const {
    engine::Slider* slider = ElectricitySlider.Get();
    if (!slider || !Electricity::Scripts::ElectricityController::HasReference()) return;
    const auto* store = Electricity::Scripts::ElectricityController::Instance();
    // An empty maximum has no fraction to show; the slider keeps its value.
    if (!store || !(store->ElectricityMaxLevel > 0.0f)) return;
    // The division is reached only with a maximum above zero: the negated test also turns away
    // NaN. A level of 50 out of 200 gives 0.25.
    slider->SetValue(store->ElectricityCurrentLevel / store->ElectricityMaxLevel);
}

void InGameInterfaceController::Show(const engine::Ref<engine::GameObject>& button,
                                     const engine::Ref<engine::Image>& image,
                                     const std::shared_ptr<engine::Sprite>& picture, Shown& last, const char* label) {
    engine::GameObject* object = button.Get();
    if (!object) return;
    if (engine::Image* shown = image.Get()) shown->sprite = picture;
    object->SetActive(true);
    // The sprite pointer serves only for comparison, so the remembered state does not keep the
    // sprite alive.
    const Shown now{true, picture.get()};
    if (now == last) return;
    last = now;
    engine::Observe(engine::ObservationKind::Hud, std::string(label) + ": " + SpriteName(picture.get()));
}

void InGameInterfaceController::Hide(const engine::Ref<engine::GameObject>& button, Shown& last, const char* label) {
    engine::GameObject* object = button.Get();
    if (!object) return;
    // The object is switched off on each call, even when last already says hidden, which covers a
    // button that starts active in the scene.
    object->SetActive(false);
    if (!last.visible) return;
    last = Shown{};
    engine::Observe(engine::ObservationKind::Hud, std::string(label) + " hidden");
}

void InGameInterfaceController::UseButtonImage::Reflect(engine::TypeBuilder<UseButtonImage>& type) {
    type.Field("useCase", &UseButtonImage::useCase);
    type.Field("sprite", &UseButtonImage::sprite);
}

void InGameInterfaceController::Reflect(engine::TypeBuilder<InGameInterfaceController>& type) {
    type.Field("useButton", &InGameInterfaceController::useButton);
    type.Field("shootButton", &InGameInterfaceController::shootButton);
    type.Field("useButtonImage", &InGameInterfaceController::useButtonImage);
    type.Field("shootButtonImage", &InGameInterfaceController::shootButtonImage);
    type.Field("useButtonImages", &InGameInterfaceController::useButtonImages);
    type.Field("ElectricitySlider", &InGameInterfaceController::ElectricitySlider);
}

}  // namespace Root::Input
