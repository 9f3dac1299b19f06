#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/EventHandlers.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vorlun::Systems {
class Inventory;
class Item;
}  // namespace Vorlun::Systems

namespace Vorlun::UI {

class ItemData;

// One row of the container panel: a stored entry, taken back by a tap or gamepad Submit.
class ContainerItem : public engine::Component,
                      public engine::IPointerClickHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler {
public:
    engine::Ref<Systems::Inventory> inventory;
    engine::Ref<engine::Image> background;
    std::shared_ptr<ItemData> customData;
    std::shared_ptr<Systems::Item> item;
    int amount = 0;
    engine::Ref<engine::Image> ItemSprite;
    engine::Ref<engine::Text> ItemTitle;
    engine::Ref<engine::Text> ItemCount;
    engine::Color NormalColor = engine::Color::White();
    engine::Color HoverColor = engine::Color::White();
    engine::Color PressedColor = engine::Color::White();
    engine::Color HoldColor = engine::Color::White();
    engine::Color fadeColor = engine::Color::White();
    bool hold = false;  // the row is selected

    void Select();
    void Deselect();
    bool IsSelected() const { return hold; }
    // What the row shows: the title ("{0} ({1})" with a bag description's value) and the count.
    std::string TitleText() const;
    std::string CountText() const;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<ContainerItem>& type);
};

}  // namespace Vorlun::UI
