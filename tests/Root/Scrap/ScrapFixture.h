#pragma once

#include "Core/Base/UI/Game/Notification.h"
#include "Root/Hints/Scripts/ScrapController.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Engine/UI/Text.h"

#include <string>
#include <utility>
#include <vector>

namespace testscrap {

using Messages = std::vector<std::pair<std::string, std::string>>;  // id, text as shown

// The telemetry queued so far, as (type, sub-type) pairs, oldest first.
inline std::vector<std::pair<std::string, std::string>> Telemetry() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents()) out.emplace_back(e.Type, e.SubType);
    return out;
}

inline int TelemetryCount(const std::string& type) {
    int n = 0;
    for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents()) n += e.Type == type;
    return n;
}

// The game scene of the manager fixture, whose quick messages can be read back.
class ScrapTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        engine::GameObject* prefab = manager->popups.QuickMessagePrefab.Get();
        auto* note = prefab->GetComponent<Vorlun::UI::Notification>();
        note->Graphic = Spawn("Graphic", prefab);
        note->Graphic->AddComponent<engine::Text>();
    }

    // Id and text of each quick message on screen (the widget shows it in capitals).
    Messages QuickMessages() const {
        Messages out;
        for (const auto& row : manager->Notifications) {
            if (!row.Get() || row->IsPendingDestroy()) continue;
            auto* note = row->GetComponent<Vorlun::UI::Notification>();
            out.emplace_back(note->id, note->Graphic->GetComponent<engine::Text>()->text());
        }
        return out;
    }

    Root::Hints::Scripts::ScrapController* Scrap(const std::string& id) {
        auto* scrap = Spawn("Scrap " + id)->AddComponent<Root::Hints::Scripts::ScrapController>();
        scrap->scrapId = id;
        return scrap;
    }
};

}  // namespace testscrap
