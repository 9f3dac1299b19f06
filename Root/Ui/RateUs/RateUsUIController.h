#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/UI/Button.h"

namespace Root::Ui::RateUs {

// The rate-us window of a scene: later and close only hide it, rate leads to the store page.
// When it last showed is kept for the process (not stored) so the prompt keeps its distance.
class RateUsUIController : public Singleton<RateUsUIController> {
public:
    using TimePoint = engine::WallClock::TimePoint;

    void OnStart() override;

    // Activates the window and notes the moment.
    void Show();
    void OnRateButtonClicked();
    void OnCloseButtonClicked();

    // UTC; the earliest date until the first showing, so the first check passes.
    static TimePoint LastShowDate();
    static void SetLastShowDate(TimePoint date);
    static TimePoint EarliestDate();

    static void Reflect(engine::TypeBuilder<RateUsUIController>& type);

    engine::Ref<engine::Button> laterButton;
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> closeButton;

private:
    // Hides the window and says so once.
    void Hide();
};

}  // namespace Root::Ui::RateUs
