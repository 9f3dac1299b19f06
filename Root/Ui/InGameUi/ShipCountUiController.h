#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Tween/ValueTween.h"
#include "Engine/UI/TextLabel.h"

#include <memory>
#include <optional>
#include <string>

namespace Root::Ui::InGameUi {

// The counters window: money and silver count up to the quick inventory's balances each time it
// opens, and the engine labels set in the editor turn to "1/1" a moment later. The counters print
// their own lines when a count-up ends ("Money: 10", "Silver: 37/100") and when an engine label
// flips ("Engine red: 1/1"), so their labels report nothing themselves.
class ShipCountUiController : public engine::Component {
public:
    struct ShipCountState {
        // Editor only.
        bool hasRedEngine = false;
        bool hasGreenEngine = false;
        bool hasPurpleEngine = false;
        bool hasBlueEngine = false;
        // Filled from the quick inventory.
        int scrapCount = 0;
        int money = 0;

        static void Reflect(engine::TypeBuilder<ShipCountState>& type);
    };

    static constexpr double SetStateDelaySeconds = 2.0;  // scaled, after start
    static constexpr double EnginesDelaySeconds = 1.5;   // scaled, after a count-up starts

    void OnEnable() override;
    void OnStart() override;

    void SetState();
    void PlayAnimation();
    void SetEngines();
    // Bound in the editor.
    void UpdateState();
    void Close();

    // The leading whole number of a label text ("37/100" gives 37), or none.
    static std::optional<int> LeadingNumber(const std::string& text);

    static void Reflect(engine::TypeBuilder<ShipCountUiController>& type);

    engine::Ref<engine::TextLabel> redEngineText;
    engine::Ref<engine::TextLabel> greenEngineText;
    engine::Ref<engine::TextLabel> purpleEngineText;
    engine::Ref<engine::TextLabel> blueEngineText;
    engine::Ref<engine::TextLabel> moneyText;
    engine::Ref<engine::TextLabel> scrapText;
    ShipCountState state;
    float _duration = 2.0f;  // scaled seconds of a count-up

private:
    // One count-up on `label` from the number it last showed to `to`; `format` makes the label text.
    std::shared_ptr<engine::FloatTween> CountUp(engine::TextLabel& label, std::optional<int>& shown, int to,
                                                std::string (*format)(int), std::string line);
    engine::Routine SetStateLater();
    engine::Routine SetEnginesLater();

    // The numbers the labels show now; none until the first count-up reads them from the label.
    std::optional<int> shownMoney_;
    std::optional<int> shownSilver_;
    std::shared_ptr<engine::FloatTween> moneyTween_;
    std::shared_ptr<engine::FloatTween> silverTween_;
    engine::RoutineHandle enginesRoutine_;
};

}  // namespace Root::Ui::InGameUi
