#pragma once

#include "Root/Equipment/Scripts/EquipmentComputerController.h"
#include "Root/Equipment/Scripts/EquipmentItemUIController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Root/Equipment/Scripts/EquipmentUIController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Sdk/Ads/AdsManager.h"
#include "Sdk/Ads/Services/Mediation/MediationAdsService.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "Engine/Platform/AdMediation.h"
#include "Engine/Platform/SimulatedAdMediation.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The store window as the street's HUD holds it, built in code: it starts hidden, with three rows of
// three stars, a slider, the silver and the ad buttons, and the silver label "StoreSilver". The row
// texts print nothing themselves (their row's summary line does), as in the scene data. The ads go
// through the mediation adapter over the test host's simulated package. Printed lines are collected.
class StoreTest : public testhost::EngineTest {
protected:
    using Row = Root::Equipment::Scripts::EquipmentItemUIController;
    using Window = Root::Equipment::Scripts::EquipmentUIController;
    using Format = engine::AdMediation::Format;
    using Outcome = engine::SimulatedAdMediation::ShowScript::Outcome;

    void SetUp() override {
        EngineTest::SetUp();
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        sim = &dynamic_cast<engine::SimulatedAdMediation&>(engine::AdMediation::Instance());
        adSprite = std::make_shared<engine::Sprite>();
        spinnerSprite = std::make_shared<engine::Sprite>();

        windowObject = Spawn("Store");
        windowObject->SetActive(false);
        window = windowObject->AddComponent<Window>();
        window->flashlight = flashlight = BuildRow("FlashlightRow");
        window->zeus = zeus = BuildRow("ZeusRow");
        window->electricity = electricity = BuildRow("ElectricityRow");
        closeButton = Spawn("Close", windowObject)->AddComponent<engine::Button>();
        window->closeButton = closeButton;
        silverLabel = Spawn("StoreSilver", windowObject)->AddComponent<engine::Text>();
        window->silverCountLabel = silverLabel;
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer_);
        EngineTest::TearDown();
    }

    Row* BuildRow(const std::string& name) {
        engine::GameObject* object = Spawn(name, windowObject);
        Row* row = object->AddComponent<Row>();
        for (int i = 0; i < 3; ++i) row->stars.push_back(Spawn("Star" + std::to_string(i), object)->AddComponent<engine::Toggle>());
        row->valueSlider = Spawn("Slider", object)->AddComponent<engine::Slider>();
        row->silverCostText = QuietText("Cost", object);
        row->silverUpgradeButton = Spawn("SilverButton", object)->AddComponent<engine::Button>();
        row->adCountText = QuietText("AdCount", object);
        engine::GameObject* adButton = Spawn("AdButton", object);
        row->adUpgradeButton = adButton->AddComponent<engine::Button>();
        engine::Image* image = Spawn("AdIcon", adButton)->AddComponent<engine::Image>();
        image->sprite = adSprite;
        row->adButtonImage = image;
        row->adSpinnerSprite = spinnerSprite;
        return row;
    }
    engine::Text* QuietText(const std::string& name, engine::GameObject* parent) {
        engine::Text* text = Spawn(name, parent)->AddComponent<engine::Text>();
        text->observeAs = engine::ObservationKind::None;
        return text;
    }

    // The adapter registered as the mediation controller does, the rewarded format loaded or not.
    void UseAds(bool rewardedReady) {
        sim->SetReady(Format::Rewarded, rewardedReady);
        service = std::make_shared<Brisel::Sdk::MediationAdsService>();
        service->Init();
        Brisel::Sdk::AdsManager::SetService(service);
        Step(2);
    }
    // The next rewarded ad's course; `reloads` false leaves the format empty after it.
    void ScriptAd(Outcome outcome, bool reloads = true) {
        engine::SimulatedAdMediation::ShowScript script;
        script.outcome = outcome;
        script.reloads = reloads;
        sim->ScriptShow(Format::Rewarded, script);
    }
    // Taps the row's ad button and runs until the row has its answer.
    void WatchAd(Row& row) {
        Press(row.adUpgradeButton);
        ASSERT_TRUE(RunUntil([&] { return !row.IsAdInProcess(); }, 60 * 20, "the ad's answer"));
    }
    // Taps the ad button and runs until the shown ad has closed; its answer waits for the end of
    // the facade's current wait.
    void WatchAdUntilClosed(Row& row) {
        Press(row.adUpgradeButton);
        ASSERT_TRUE(RunUntil([&] { return Count("popup: Rewarded ad closed") > 0; }, 60 * 5, "the ad closed"));
        ASSERT_TRUE(row.IsAdInProcess());
    }

    void Open() {
        window->Show();
        Step();
    }
    static void Press(const engine::Ref<engine::Button>& button) {
        if (engine::Button* b = button.Get()) b->Press();
    }
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->gameObject().activeInHierarchy(); }
    static int StarsOn(const Row& row) {
        return static_cast<int>(std::count_if(row.stars.begin(), row.stars.end(), [](const auto& s) { return s->isOn(); }));
    }
    // The ad image's turn about z, in [0, 360).
    static float SpinAngle(const Row& row) {
        const float z = std::fmod(row.adButtonImage->transform().localEulerAngles().z, 360.0f);
        return z < 0 ? z + 360.0f : z;
    }

    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    std::vector<std::string> StoreLines() const {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.rfind("hud: Store ", 0) == 0) out.push_back(line);
        return out;
    }
    static std::vector<Brisel::Sdk::MetricEvent> Events(const std::string& type) {
        std::vector<Brisel::Sdk::MetricEvent> out;
        for (const auto& e : Brisel::Sdk::MetricsManager::QueuedEvents())
            if (e.Type == type) out.push_back(e);
        return out;
    }

    engine::SimulatedAdMediation* sim = nullptr;
    std::shared_ptr<Brisel::Sdk::MediationAdsService> service;
    std::shared_ptr<engine::Sprite> adSprite, spinnerSprite;
    engine::GameObject* windowObject = nullptr;
    Window* window = nullptr;
    Row* flashlight = nullptr;
    Row* zeus = nullptr;
    Row* electricity = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Text* silverLabel = nullptr;
    std::vector<std::string> lines;

private:
    int observer_ = 0;
};
