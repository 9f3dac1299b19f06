#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/TypeRegistry.h"

namespace Root::Electricity::Scripts {

// The scene's one pool of charge shared by the flashlight and the stun gun. Consumers and
// chargers read and write the two fields directly.
class ElectricityController : public Singleton<ElectricityController> {
public:
    static constexpr const char* LevelKey = "x_electricity_current_level";
    // Shortest span between two stores of a changing level, in unscaled seconds.
    static constexpr float StoreInterval = 1.0f;

    float ElectricityCurrentLevel = 100.0f;  // no bounds: may fall below 0 or end a refill above the maximum
    float ElectricityMaxLevel = 100.0f;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

    void OnUpgrade();

    static void Reflect(engine::TypeBuilder<ElectricityController>& type);

private:
    // Hands the level to the progress store when it differs from what was last handed over.
    bool StoreLevel();

    int upgradeToken_ = 0;
    bool subscribed_ = false;
    bool started_ = false;
    float storedLevel_ = 100.0f;
    float sinceStore_ = StoreInterval;  // the first change is stored at once
};

}  // namespace Root::Electricity::Scripts
