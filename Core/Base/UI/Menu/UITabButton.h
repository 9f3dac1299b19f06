#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

// A coloured tab button of the options panel; the selected tab stays in its hold colours.
class UITabButton : public engine::Component {
public:
    // The button is the held, selected tab.
    bool holdColor = false;
    bool interactable = true;

    // Held: the hold colours.
    void Select();
    // Released: the normal colours.
    void Unhold();

    static void Reflect(engine::TypeBuilder<UITabButton>& type);
};
