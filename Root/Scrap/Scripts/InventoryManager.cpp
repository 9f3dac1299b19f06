/*
 * Keeps the carried items, the currencies, the slot count and the returned engines in one shared
 * State. Members that need it go through S(), which loads the stored part on first use. Carried
 * items and the engine in hand live in memory only. Save writes the three counts, while AddEngine
 * and MarkScrapAsTaken write their own keys. Change events are raised by the operations, not by
 * the plain setters, so code that uses a setter must notify listeners itself.
 */
#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"

#include <algorithm>

namespace Root::Scrap::Scripts {

namespace {

constexpr const char* Tag = "InventoryManager";
constexpr const char* SlotsKey = "x_inventory_slots_count";
constexpr const char* SilverKey = "x_silver_count";
constexpr const char* MoneyKey = "x_money_count";
constexpr const char* EnginesKey = "x_founded_engines";
constexpr const char* ScrapKeyPrefix = "x_scrap_";
constexpr char EngineSeparator = ',';
constexpr int MinInventorySlotsCount = 2;
constexpr int SilverPerScrap = 5;

struct State {
    bool loaded = false;
    std::vector<Models::InventoryItem> items;
    int slots = MinInventorySlotsCount;
    int silver = 0;
    int money = 0;
    std::vector<std::string> engines;
    std::optional<std::string> engineInHands;
    engine::Event<> itemsChanged, silverChanged, slotsChanged;
};

// Reverses JoinEngines: "a,b" gives "a" and "b". Empty text has to return early, because the loop
// would turn it into one engine with an empty name.
std::vector<std::string> SplitEngines(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty()) return names;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = text.find(EngineSeparator, start);
        // For the last name comma is npos, and the oversized length makes substr take everything
        // up to the end of the text.
        names.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

std::string JoinEngines(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += EngineSeparator;
        text += names[i];
    }
    return text;
}

void Load(State& s) {
    using Brisel::Sdk::ProgressManager;
    s.loaded = true;
    s.money = ProgressManager::GetInt(MoneyKey, 0);
    s.silver = ProgressManager::GetInt(SilverKey, 0);
    const int stored = ProgressManager::GetInt(SlotsKey, MinInventorySlotsCount);
    // Fewer than two slots would leave the item bar without its scrap slots and refuse every
    // pickup; more than four is what the bar cannot show.
    if (stored < MinInventorySlotsCount)
        engine::LogWarning(Tag, "The stored slot count " + std::to_string(stored) + " is below " +
                                    std::to_string(MinInventorySlotsCount) + "; the quick inventory keeps " +
                                    std::to_string(MinInventorySlotsCount) + " slots.");
    // A stored 1 becomes 2, 3 stays 3 and 9 becomes 4; only the low case is logged.
    s.slots = std::clamp(stored, MinInventorySlotsCount, InventoryManager::MaxInventorySlotsCount);
    // A missing value is read as empty text, which gives an empty engine list.
    s.engines = SplitEngines(ProgressManager::GetString(EnginesKey, std::string()).value_or(std::string()));
}

// Loaded from the progress store the first time any member is used.
State& S() {
    // The loaded flag is part of the state, so a fresh State after a reset is filled from the
    // store again on the next use.
    State& s = engine::ResettableState<State>();
    if (!s.loaded) Load(s);
    return s;
}

bool IsScrap(const Models::InventoryItem& item) { return item.Type == Models::InventoryItemType::Scrap; }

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
    State& s = S();
    // Tested with >= because SetInventorySlotsCount can put the limit below the number of items
    // already carried. With 2 slots and 2 items a third is refused, and no event is raised.
    if (static_cast<int>(s.items.size()) >= s.slots) return false;
    s.items.push_back(std::move(item));
    s.itemsChanged.Invoke();
    return true;
}

bool InventoryManager::IsScrapTaken(const std::string& scrapId) {
    // The stored mark covers recycled scrap. Carried scrap has no mark yet and is found in the
    // item list instead.
    if (Brisel::Sdk::ProgressManager::GetInt(ScrapKeyPrefix + scrapId, 0) == 1) return true;
    const std::vector<Models::InventoryItem>& items = S().items;
    return std::any_of(items.begin(), items.end(),
                       [&](const Models::InventoryItem& item) { return IsScrap(item) && item.Id == scrapId; });
}

std::pair<int, int> InventoryManager::ConvertScrapToSilver() {
    State& s = S();
    // The ids are copied out first, as they are still needed for the stored marks while the
    // entries themselves are about to be erased. Three scraps add 15 silver and return {15, 3};
    // with none, the result is {0, 0} and both events are still raised.
    std::vector<std::string> recycled;
    for (const Models::InventoryItem& item : s.items)
        if (IsScrap(item)) recycled.push_back(item.Id);
    const int n = static_cast<int>(recycled.size());
    s.silver += SilverPerScrap * n;
    // Listeners called here see the new silver while the scrap is still in the list; itemsChanged
    // follows once it is removed and the counts are saved.
    s.silverChanged.Invoke();
    for (const std::string& id : recycled) MarkScrapAsTaken(id);
    std::erase_if(s.items, IsScrap);
    Save();
    s.itemsChanged.Invoke();
    return {SilverPerScrap * n, n};
}

bool InventoryManager::TrySpendSilver(int count) {
    // With 12 silver a price of 10 leaves 2, a price of 12 leaves 0 and a price of 13 is refused
    // with nothing changed. A price of 0 succeeds.
    State& s = S();
    // A negative price would pay the player.
    if (count < 0 || s.silver < count) return false;
    s.silver -= count;
    Save();
    s.silverChanged.Invoke();
    return true;
}

void InventoryManager::OpenNewInventorySlot() {
    Brisel::Sdk::MetricsManager::AddEvent("OpenNewInventorySlot");
    State& s = S();
    // Three slots may grow to four; at four nothing is changed, saved or announced, though the
    // metric has been sent by then.
    if (s.slots > MaxInventorySlotsCount - 1) return;
    s.slots += 1;
    s.slotsChanged.Invoke();
    Save();
}

void InventoryManager::OnDead() {
    State& s = S();
    // The lost scrap was never marked in the store, so IsScrapTaken answers false for it again.
    // Silver, money, slots and engines are kept.
    s.items.clear();
    s.itemsChanged.Invoke();
}

bool InventoryManager::HasEngine(const std::string& engineName) {
    const std::vector<std::string>& engines = S().engines;
    return std::find(engines.begin(), engines.end(), engineName) != engines.end();
}

void InventoryManager::AddEngine(const std::string& engineName) {
    // The list is stored joined by commas: a name holding one would come back as two engines.
    if (engineName.find(EngineSeparator) != std::string::npos) {
        engine::LogError(Tag, "The engine name \"" + engineName + "\" holds a \",\"; it is not recorded.");
        return;
    }
    // Keeps each name in the list once, so an engine can be reported again without changing the
    // order or writing to the store.
    if (HasEngine(engineName)) return;
    State& s = S();
    s.engines.push_back(engineName);
    // The whole list is written each time, and here rather than in Save, which does not cover the
    // engines.
    Brisel::Sdk::ProgressManager::SetString(EnginesKey, JoinEngines(s.engines));
}

void InventoryManager::MarkScrapAsTaken(const std::string& scrapId) {
    // The value must stay 1, the one IsScrapTaken compares with. The item list is not touched, so
    // the caller removes the entry itself.
    Brisel::Sdk::ProgressManager::SetInt(ScrapKeyPrefix + scrapId, 1);
}

void InventoryManager::Save() {
    using Brisel::Sdk::ProgressManager;
    const State& s = S();
    ProgressManager::SetInt(SilverKey, s.silver);
    ProgressManager::SetInt(MoneyKey, s.money);
    ProgressManager::SetInt(SlotsKey, s.slots);
}

}  // namespace Root::Scrap::Scripts
