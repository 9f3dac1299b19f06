/*
 * Draws one stored entry and passes a click on it to the inventory. The pointer handlers and
 * Select only choose a target in fadeColor; OnFrame moves the background towards it and copies the
 * entry's picture, title and count into the child widgets. A selected row ignores hover and press
 * colours until Deselect runs, which Select calls on the other rows in the inventory's list.
 */
#include "Core/Base/UI/Inventory/ContainerItem.h"

#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Vorlun::UI {

namespace {
// Below this the background counts as having reached its colour.
constexpr float SameColor = 9.9999994e-11f;

// Stays squared to spare a root: a gap of 0.001 in one channel gives 0.000001, still above
// SameColor, so the fade goes on.
float SquaredDistance(engine::Color a, engine::Color b) {
    const engine::Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}
}  // namespace

void ContainerItem::Select() {
    if (Systems::Inventory* inv = inventory.Get())
        for (const auto& ref : inv->ContainterItemsCache)
            if (ContainerItem* other = ref.Get(); other && other != this) other->Deselect();
    hold = true;
    fadeColor = HoldColor;
}

void ContainerItem::Deselect() {
    hold = false;
    fadeColor = NormalColor;
    // Written straight to the image, so a row that loses its selection snaps back, while Select
    // leaves the change to the fade in OnFrame.
    if (engine::Image* image = background.Get()) image->color = NormalColor;
}

void ContainerItem::OnPointerClick(engine::PointerEventData& /*data*/) {
    if (Systems::Inventory* inv = inventory.Get()) inv->TakeBackToInventory(this);
}

void ContainerItem::OnPointerEnter(engine::PointerEventData& /*data*/) {
    if (!hold) fadeColor = HoverColor;
}

void ContainerItem::OnPointerExit(engine::PointerEventData& /*data*/) { fadeColor = hold ? HoldColor : NormalColor; }

void ContainerItem::OnPointerDown(engine::PointerEventData& /*data*/) {
    if (!hold) fadeColor = PressedColor;
}

void ContainerItem::OnCreate() {
    if (Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    background = gameObject().GetComponent<engine::Image>();
}

void ContainerItem::OnStart() {
    if (engine::Image* image = background.Get()) image->color = NormalColor;
    fadeColor = NormalColor;
}

std::string ContainerItem::TitleText() const {
    if (!item) return {};
    std::string text = item->Title;
    if (item->Toggles && item->Toggles->bagDescription && customData && customData->Exist(Systems::Inventory::ITEM_VALUE))
        text += " (" + ItemData::TextForm((*customData)[Systems::Inventory::ITEM_VALUE]) + ")";
    return text;
}

std::string ContainerItem::CountText() const {
    // A single unit shows no number; five of a weapon read "5", five of another type "x5".
    if (!item || amount <= 1) return {};
    if (item->ItemType == Systems::ItemType::Weapon) return std::to_string(amount);
    return "x" + std::to_string(amount);
}

void ContainerItem::OnFrame() {
    // Copied every frame, so a new amount or customData shows without any call to the row; with no
    // item the widgets keep their last content.
    if (item) {
        if (engine::Image* sprite = ItemSprite.Get()) {
            sprite->sprite = item->ItemSprite;
            sprite->SetEnabled(sprite->sprite != nullptr);
        }
        if (engine::Text* title = ItemTitle.Get()) title->SetText(TitleText());
        if (engine::Text* count = ItemCount.Get()) count->SetText(CountText());
    }
    engine::Image* image = background.Get();
    if (!image || SquaredDistance(image->color, fadeColor) < SameColor) return;
    // At 60 frames per second the factor is 12/60 = 0.2, a fifth of the remaining gap per frame;
    // frames of 1/12 second or longer clamp to 1 and land on the target without overshooting.
    image->color = engine::Lerp(image->color, fadeColor, engine::Mathf::Clamp01(engine::Time::deltaTime() * 12));
}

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
