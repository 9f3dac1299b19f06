#include "Core/Base/UI/Inventory/ContainerItem.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Vorlun::UI {

void ContainerItem::Select() {}
void ContainerItem::Deselect() {}
void ContainerItem::OnPointerClick(engine::PointerEventData& /*data*/) {}
void ContainerItem::OnPointerEnter(engine::PointerEventData& /*data*/) {}
void ContainerItem::OnPointerExit(engine::PointerEventData& /*data*/) {}
void ContainerItem::OnPointerDown(engine::PointerEventData& /*data*/) {}
void ContainerItem::OnCreate() {}
void ContainerItem::OnStart() {}
void ContainerItem::OnFrame() {}

void ContainerItem::Reflect(engine::TypeBuilder<ContainerItem>& type) {
    type.Field("ItemSprite", &ContainerItem::ItemSprite);
    type.Field("ItemTitle", &ContainerItem::ItemTitle);
    type.Field("ItemCount", &ContainerItem::ItemCount);
    type.Field("NormalColor", &ContainerItem::NormalColor);
    type.Field("HoverColor", &ContainerItem::HoverColor);
    type.Field("PressedColor", &ContainerItem::PressedColor);
    type.Field("HoldColor", &ContainerItem::HoldColor);
}

}  // namespace Vorlun::UI
