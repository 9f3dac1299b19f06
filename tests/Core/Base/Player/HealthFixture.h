#pragma once

#include "Core/Base/Player/Camera/CameraBloodEffect.h"
#include "Core/Base/Player/HealthManager.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Engine/Core/Observations.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <string>
#include <vector>

// The game scene of the game manager's tests with the HUD's health text under the main panel and
// the printed lines collected. `Tune` sets the health's editor values before its first frame.
class HealthTest : public GameManagerTest {
protected:
    void SetUp() override {
        observer_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
        GameManagerTest::SetUp();
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer_);
        GameManagerTest::TearDown();
    }

    void Configure(Manager& m) override {
        healthText = Spawn("HealthText", m.gamePanels.MainGamePanel.Get())->AddComponent<engine::Text>();
        m.userInterface.HealthText = healthText;
        health->maxPainAmount = 1;
        health->painStopTime = 0.1f;  // a one-second fade
        Tune(*health);
    }
    virtual void Tune(Vorlun::Player::HealthManager& /*h*/) {}

    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    engine::Text* healthText = nullptr;
    std::vector<std::string> lines;

private:
    int observer_ = 0;
};
