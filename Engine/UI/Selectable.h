#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

namespace engine {

class Graphic;
class Selectable;

// The colours of a selectable's states, applied as a tint over its target graphic.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // unscaled seconds

    static void Reflect(TypeBuilder<ColorBlock>& type);
};

// How move events leave a selectable.
struct Navigation {
    // Stored in data as an int: only append.
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    static void Reflect(TypeBuilder<Navigation>& type);
};

// Base of interactive widgets: interactable flag, colour states, selection and navigation.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    // Stored in data as an int: only append.
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    Navigation navigation;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag, enabled and active, and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const { return state_; }
    // Makes this the event system's selected object.
    void Select();

    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    // The best interactable selectable in a screen direction, by alignment over distance.
    Selectable* FindSelectable(Vector2 direction);

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes made behind its back (canvas groups, the target graphic).
    void OnAfterFrame() override;

    static void Reflect(TypeBuilder<Selectable>& type);

protected:
    void Navigate(Selectable* target);
    void EvaluateAndTransition(bool instant);
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

private:
    SelectionState Evaluate() const;
    bool interactable_ = true;
    SelectionState state_ = SelectionState::Normal;
    bool applied_ = false;
};

}  // namespace engine
