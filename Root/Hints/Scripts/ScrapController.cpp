/*
 * Ties a scrap object in the scene to the inventory through scrapId. At start a piece the
 * inventory already counts as taken is hidden; a use tries to take it, records a metrics event for
 * either outcome and shows the player a message.
 */
#include "Root/Hints/Scripts/ScrapController.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Storage/Guid.h"

namespace Root::Hints::Scripts {

namespace {

using Root::Scrap::Scripts::InventoryManager;

// Without a game manager the message is dropped silently.
void ShowMessage(const std::string& message, const std::string& id) {
    if (Vorlun::Systems::Vorlun_GameManager* manager = Vorlun::Systems::Vorlun_GameManager::Instance())
        manager->ShowQuickMessage(message, id, false);
}

}  // namespace

void ScrapController::OnStart() {
    if (InventoryManager::IsScrapTaken(scrapId)) gameObject().SetActive(false);
}

void ScrapController::UseObject() {
    namespace Models = Root::Scrap::Scripts::Models;
    // The attempt itself takes the item, so the object may be hidden only after it succeeds; on
    // failure it stays in the world and can be used again.
    if (InventoryManager::TryTakeItem(Models::InventoryItem{Models::InventoryItemType::Scrap, scrapId})) {
        Brisel::Sdk::MetricsManager::AddEvent("PickupScrap", scrapId);
        ShowMessage("Picked up", "Pickup");
        gameObject().SetActive(false);
        return;
    }
    Brisel::Sdk::MetricsManager::AddEvent("FindScrapButInventoryFull", scrapId);
    ShowMessage("You can't take more scrap", "MaxItemCount");
}

void ScrapController::Reset() { scrapId = engine::Guid::NewGuid().ToString(engine::Guid::Format::Hyphenated); }

void ScrapController::Reflect(engine::TypeBuilder<ScrapController>& type) {
    type.Field("scrapId", &ScrapController::scrapId);
    type.Method("UseObject", &ScrapController::UseObject);
}

}  // namespace Root::Hints::Scripts
