#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/UIEvent.h"

namespace engine {

// Raises onClick on a left click or a submit while interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    // Clicks from code (the same checks as a pointer click).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

    static void Reflect(TypeBuilder<Button>& type);
};

}  // namespace engine
