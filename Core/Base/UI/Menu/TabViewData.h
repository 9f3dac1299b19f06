#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class UITabButton;

// One tab of the options panel: what it shows, its button and the control focused when it opens.
struct TabViewData {
    engine::Ref<engine::GameObject> TabContents;
    engine::Ref<UITabButton> ButtonToSelect;
    engine::Ref<engine::Selectable> FirstOption;
    engine::Ref<engine::Selectable> FirstOptionAlt;
    // The tab of the controls list: the menu points FirstOption at its first row.
    bool IsControls = false;

    static void Reflect(engine::TypeBuilder<TabViewData>& type);
};
