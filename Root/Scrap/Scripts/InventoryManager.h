#pragma once

#include "Root/Scrap/Scripts/Models/InventoryItem.h"

#include "Engine/Core/Event.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Root::Scrap::Scripts {

// The game layer's scrap quick inventory, silver, money and returned engines: process-wide, read
// from the progress store at first use, every change written back at once.
class InventoryManager {
public:
    static constexpr int MaxInventorySlotsCount = 4;

    // The setters change the value only; Save() stores the three counts.

    // In the order taken; callers only read it.
    static const std::vector<Models::InventoryItem>& InventoryItems();
    static int InventorySlotsCount();
    static void SetInventorySlotsCount(int count);
    static int SilverCount();
    static void SetSilverCount(int count);
    static int MoneyCount();
    static void SetMoneyCount(int count);
    // Engine names in the order they were returned.
    static const std::vector<std::string>& FoundedEngines();
    // None while the player drags no engine.
    static const std::optional<std::string>& EngineInHandsName();
    static void SetEngineInHandsName(std::optional<std::string> name);

    static engine::Event<>& InventoryItemsChangeEvent();
    static engine::Event<>& SilverCountChangeEvent();
    static engine::Event<>& InventorySlotsCountChangedEvent();

    // Adds the entry when a slot is free.
    static bool TryTakeItem(Models::InventoryItem item);
    // Recycled for good, or being carried.
    static bool IsScrapTaken(const std::string& scrapId);
    // (silver gained, scrap entries recycled).
    static std::pair<int, int> ConvertScrapToSilver();
    static bool TrySpendSilver(int count);
    static void OpenNewInventorySlot();
    // Drops everything carried.
    static void OnDead();
    static bool HasEngine(const std::string& engineName);
    static void AddEngine(const std::string& engineName);
    static void MarkScrapAsTaken(const std::string& scrapId);
    static void Save();
};

}  // namespace Root::Scrap::Scripts
