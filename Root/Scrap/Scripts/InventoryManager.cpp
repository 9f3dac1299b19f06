#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Engine/Core/ResetHooks.h"

#include <algorithm>

// Placeholder until the quick inventory lands: in memory only, no progress store, no telemetry.
namespace Root::Scrap::Scripts {

namespace {

struct State {
    std::vector<Models::InventoryItem> items;
    int slots = 2;
    int silver = 0;
    int money = 0;
    std::vector<std::string> engines;
    std::vector<std::string> recycled;
    std::optional<std::string> engineInHands;
    engine::Event<> itemsChanged, silverChanged, slotsChanged;
};

State& S() { return engine::ResettableState<State>(); }

}  // namespace

const std::vector<Models::InventoryItem>& InventoryManager::InventoryItems() { return S().items; }
int InventoryManager::InventorySlotsCount() { return S().slots; }
void InventoryManager::SetInventorySlotsCount(int count) { S().slots = count; }
int InventoryManager::SilverCount() { return S().silver; }
void InventoryManager::SetSilverCount(int count) { S().silver = count; }
int InventoryManager::MoneyCount() { return S().money; }
void InventoryManager::SetMoneyCount(int count) { S().money = count; }
const std::vector<std::string>& InventoryManager::FoundedEngines() { return S().engines; }
const std::optional<std::string>& InventoryManager::EngineInHandsName() { return S().engineInHands; }
void InventoryManager::SetEngineInHandsName(std::optional<std::string> name) { S().engineInHands = std::move(name); }
engine::Event<>& InventoryManager::InventoryItemsChangeEvent() { return S().itemsChanged; }
engine::Event<>& InventoryManager::SilverCountChangeEvent() { return S().silverChanged; }
engine::Event<>& InventoryManager::InventorySlotsCountChangedEvent() { return S().slotsChanged; }

bool InventoryManager::TryTakeItem(Models::InventoryItem item) {
    if (static_cast<int>(S().items.size()) >= S().slots) return false;
    S().items.push_back(std::move(item));
    S().itemsChanged.Invoke();
    return true;
}

bool InventoryManager::IsScrapTaken(const std::string& scrapId) {
    if (std::find(S().recycled.begin(), S().recycled.end(), scrapId) != S().recycled.end()) return true;
    return std::any_of(S().items.begin(), S().items.end(), [&](const Models::InventoryItem& item) {
        return item.Type == Models::InventoryItemType::Scrap && item.Id == scrapId;
    });
}

std::pair<int, int> InventoryManager::ConvertScrapToSilver() {
    int n = 0;
    for (const Models::InventoryItem& item : S().items)
        if (item.Type == Models::InventoryItemType::Scrap) {
            S().recycled.push_back(item.Id);
            ++n;
        }
    std::erase_if(S().items, [](const Models::InventoryItem& item) { return item.Type == Models::InventoryItemType::Scrap; });
    S().silver += 5 * n;
    S().silverChanged.Invoke();
    S().itemsChanged.Invoke();
    return {5 * n, n};
}

bool InventoryManager::TrySpendSilver(int count) {
    if (count < 0 || S().silver < count) return false;
    S().silver -= count;
    S().silverChanged.Invoke();
    return true;
}

void InventoryManager::OpenNewInventorySlot() {
    if (S().slots > 3) return;
    S().slots += 1;
    S().slotsChanged.Invoke();
}

void InventoryManager::OnDead() {
    S().items.clear();
    S().itemsChanged.Invoke();
}

bool InventoryManager::HasEngine(const std::string& engineName) {
    return std::find(S().engines.begin(), S().engines.end(), engineName) != S().engines.end();
}

void InventoryManager::AddEngine(const std::string& engineName) {
    if (!HasEngine(engineName)) S().engines.push_back(engineName);
}

void InventoryManager::MarkScrapAsTaken(const std::string& scrapId) { S().recycled.push_back(scrapId); }
void InventoryManager::Save() {}

}  // namespace Root::Scrap::Scripts
