#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/EventHandlers.h"

#include <optional>

namespace engine {
class Graphic;
class Selectable;
}  // namespace engine

namespace Vorlun::UI {

// Tints a graphic of a selectable by its selection, pointer and interactable states, on real time.
class GraphicFader : public engine::Component,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Selectable> ParentSelectable;
    engine::Ref<engine::Graphic> FadeObject;
    float fadeDuration = 0.1f;  // unscaled seconds
    engine::Color Normal = engine::Color::White();
    engine::Color Selected = engine::Color::White();
    engine::Color Disabled = engine::Color::White();

    bool isInteractable = false;
    bool isSelected = false;

    void Select();

    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

    void OnFrame() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<GraphicFader>& type);

private:
    // Starts a fade unless one to the same tint is already under way or done, so a tint held every
    // frame (disabled) still arrives.
    void TintTo(engine::Color tint);

    std::optional<engine::Color> target_;
};

}  // namespace Vorlun::UI
