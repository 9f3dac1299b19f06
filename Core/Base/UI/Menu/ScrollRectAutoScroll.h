#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Vorlun::UI {

// Keeps the selected entry of a vertical list in view, with `scrollMargin` entry heights to spare.
class ScrollRectAutoScroll : public engine::Component {
public:
    float scrollMargin = 1;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> oldSelected;
    std::vector<engine::Ref<engine::GameObject>> contents;

    // Moves the view so that `entry` shows; nothing when it already does or the content fits.
    void ScrollTo(engine::RectTransform& entry);

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<ScrollRectAutoScroll>& type);

private:
    bool IsEntry(const engine::GameObject* object) const;
};

}  // namespace Vorlun::UI
