/*
 * Shows the player's money on a text label and passes earned amounts on to the inventory. Start-up
 * finds the label and starts a delayed routine, which then fills the label from the inventory's
 * money stack. Every label change goes through one helper.
 */
#include "Root/Common/MoneyManager.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

#include <string>
#include <utility>

namespace Root::Common {

namespace {
constexpr const char* Tag = "MoneyManager";
}

void MoneyManager::OnStart() {
    _moneyText = gameObject().GetComponentInChildren<engine::Text>();
    if (!_moneyText.Get()) engine::LogError(Tag, "no Text under " + gameObject().Path() + "; money is not shown");
    StartRoutine(InitializeLater());
}

engine::Routine MoneyManager::InitializeLater() {
    co_await engine::WaitForSeconds(InitializeDelaySeconds);
    Initialize();
}

void MoneyManager::ShowText(std::string text) {
    // A missing label is tolerated here, so callers need no check of their own and money is still
    // counted without a Text.
    if (engine::Text* label = _moneyText.Get()) label->SetText(std::move(text));
}

void MoneyManager::Initialize() {
    Vorlun::Systems::Inventory* inventory = Vorlun::Systems::Inventory::Instance();
    if (!inventory) return;  // the singleton has said so
    const Vorlun::Systems::Inventory::Stack* stack = inventory->ItemDataOfItem(MoneyItemId, -1);
    // No stack means none is held: a stack of 250 shows "250", a null one "0".
    ShowText(stack ? std::to_string(stack->itemAmount) : "0");
}

void MoneyManager::AddMoney(int amount) {
    // The counter grows even when there is no inventory to add to.
    money += amount;
    if (Vorlun::Systems::Inventory* inventory = Vorlun::Systems::Inventory::Instance())
        inventory->AddItem(MoneyItemId, amount, nullptr, false);
    ShowText(std::to_string(money));
}

void MoneyManager::Reflect(engine::TypeBuilder<MoneyManager>& type) {
    type.Field("money", &MoneyManager::money).Saveable();
    type.Method("Initialize", &MoneyManager::Initialize);
    type.Method("AddMoney", &MoneyManager::AddMoney);
}

}  // namespace Root::Common
