#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/UIEvent.h"

namespace engine {

class Graphic;

// An on/off switch. The change event fires only on a real change; `graphic` (the check mark) shows
// the state through its tint alpha.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnEnable() override;

    static void Reflect(TypeBuilder<Toggle>& type);

private:
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);
    bool isOn_ = true;
};

}  // namespace engine
