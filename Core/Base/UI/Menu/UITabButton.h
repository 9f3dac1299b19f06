#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/UIEvent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A coloured tab button of the options panel; the selected tab stays in its hold colours.
class UITabButton : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerClickHandler,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler {
public:
    // The button is the held, selected tab.
    bool holdColor = false;
    engine::Ref<engine::Image> ButtonImage;
    // Taken from the first child at enabling when the text colours are used.
    engine::Ref<engine::Text> ButtonText;

    // ---- Image colours
    engine::Color NormalColor = engine::Color::White();
    engine::Color HoverColor = engine::Color::White();
    engine::Color PressedColor = engine::Color::White();
    engine::Color HoldColor = engine::Color::White();

    // ---- Text colours
    bool useTextColor = false;
    engine::Color TextNormalColor = engine::Color::White();
    engine::Color TextHoverColor = engine::Color::White();
    engine::Color TextPressedColor = engine::Color::White();
    engine::Color TextHoldColor = engine::Color::White();

    // Off while a rebind prompt is open.
    bool interactable = true;
    engine::UIEvent<> OnClick;

    // Held: the hold colours.
    void Select();
    // Released: the normal colours.
    void Unhold();

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<UITabButton>& type);

private:
    void SetImageColor(engine::Color color);
    void SetTextColor(engine::Color color);
    void SetColors(engine::Color image, engine::Color text);

    bool subscribed_ = false;
};
