#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Text.h"

namespace Root::Common {

// The money label of a scene: how many of the base inventory's money item the player holds.
class MoneyManager : public Singleton<MoneyManager> {
public:
    static constexpr int MoneyItemId = 40;
    static constexpr double InitializeDelaySeconds = 1.0;  // scaled, after start

    void OnStart() override;

    // Shows the amount of the money item held, "0" without one.
    void Initialize();
    void AddMoney(int amount);

    static void Reflect(engine::TypeBuilder<MoneyManager>& type);

    int money = 0;  // saved by the save game under "money"
    engine::Ref<engine::Text> _moneyText;

private:
    engine::Routine InitializeLater();
    void ShowText(std::string text);
};

}  // namespace Root::Common
