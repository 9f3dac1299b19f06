/*
 * Runs two balances up on their labels and flips engine labels from "0/1" to "1/1". On enable,
 * SetState copies the balances into state, then PlayAnimation replaces running tweens with new
 * ones towards that copy. That order matters, because a tween's end value is fixed when it is
 * made. CountUp writes the number on screen back into a member at each step, so an interrupted
 * count goes on without a jump. Engine labels follow from a delayed routine that restarts with
 * each animation.
 */
#include "Root/Ui/InGameUi/ShipCountUiController.h"

#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Tween/Tweens.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace Root::Ui::InGameUi {

namespace {

constexpr const char* Tag = "ShipCountUiController";

std::string MoneyFormat(int value) { return std::to_string(value); }

// The 100 is fixed text and not a cap: 137 gives "137/100". LeadingNumber can read the value back
// from this form.
std::string SilverFormat(int value) { return std::to_string(value) + "/100"; }

// Whole number as shown with no decimals: halves away from zero.
int Shown(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Skips leading blanks, then parses digits up to the first other character. Empty or blank text,
// text with no number in front and a number too large for int all give none.
std::optional<int> ShipCountUiController::LeadingNumber(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // std::from_chars takes a minus sign but not a plus, so the plus is stepped over here.
    if (*first == '+') ++first;
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

void ShipCountUiController::OnEnable() {
    SetState();
    PlayAnimation();
}

void ShipCountUiController::OnStart() {
    if (!moneyText.Get()) engine::LogError(Tag, "no moneyText on " + gameObject().Path() + "; money is not counted");
    if (!scrapText.Get()) engine::LogError(Tag, "no scrapText on " + gameObject().Path() + "; silver is not counted");
    StartRoutine(SetStateLater());
}

// Refreshes only the state. The labels keep their numbers until PlayAnimation next runs.
engine::Routine ShipCountUiController::SetStateLater() {
    co_await engine::WaitForSeconds(SetStateDelaySeconds);
    SetState();
}

void ShipCountUiController::SetState() {
    // The field named scrapCount holds the silver balance, and scrapText is the label that shows
    // it.
    state.scrapCount = Scrap::Scripts::InventoryManager::SilverCount();
    state.money = Scrap::Scripts::InventoryManager::MoneyCount();
}

void ShipCountUiController::UpdateState() {
    SetState();
    PlayAnimation();
}

// `shown` must be a member that outlives the tween, because the step handler writes through the
// reference long after this call returns.
std::shared_ptr<engine::FloatTween> ShipCountUiController::CountUp(engine::TextLabel& label, std::optional<int>& shown,
                                                                   int to, std::string (*format)(int),
                                                                   std::string line) {
    // The count goes on from the number on screen. The first time that is the authored label's
    // number; a label that holds none starts from 0 rather than stopping the count.
    if (!shown) shown = LeadingNumber(label.text()).value_or(0);
    label.observeAs = engine::ObservationKind::None;  // changes every frame; the end line is printed below
    engine::Ref<engine::TextLabel> target(&label);
    // Each step rounds before it stores: from 10 to 37, a step at 22.5 stores and shows 23. The
    // label is looked up again at every step, so the number still advances if the label is gone.
    auto tween = engine::Tweens::To(static_cast<float>(*shown), static_cast<float>(to), _duration,
                                    [target, &shown, format](float v) {
                                        shown = Shown(v);
                                        if (engine::TextLabel* l = target.Get()) l->SetText(format(*shown));
                                    });
    tween->SetTarget(*this);
    // The line is built from the target, not from the last step, so it carries the exact balance.
    tween->OnComplete([line = std::move(line), to, format] {
        engine::Observe(engine::ObservationKind::Hud, line + format(to));
    });
    return tween;
}

void ShipCountUiController::PlayAnimation() {
    // A new count replaces one still running; it starts where that one got to.
    if (moneyTween_) moneyTween_->Kill();
    // Both old tweens must stop before CountUp runs, or two would write the same shown number in
    // turn.
    if (silverTween_) silverTween_->Kill();
    moneyTween_.reset();
    silverTween_.reset();
    if (engine::TextLabel* money = moneyText.Get())
        moneyTween_ = CountUp(*money, shownMoney_, state.money, &MoneyFormat, "Money: ");
    if (engine::TextLabel* silver = scrapText.Get())
        silverTween_ = CountUp(*silver, shownSilver_, state.scrapCount, &SilverFormat, "Silver: ");
    // Restarts the engine delay, so calls in quick succession lead to one SetEngines, timed from
    // the last of them.
    StopRoutine(enginesRoutine_);
    enginesRoutine_ = StartRoutine(SetEnginesLater());
}

engine::Routine ShipCountUiController::SetEnginesLater() {
    co_await engine::WaitForSeconds(EnginesDelaySeconds);
    SetEngines();
}

void ShipCountUiController::SetEngines() {
    const std::pair<engine::TextLabel*, std::pair<bool, const char*>> engines[] = {
        {redEngineText.Get(), {state.hasRedEngine, "red"}},
        {blueEngineText.Get(), {state.hasBlueEngine, "blue"}},
        {greenEngineText.Get(), {state.hasGreenEngine, "green"}},
        {purpleEngineText.Get(), {state.hasPurpleEngine, "purple"}},
    };
    for (const auto& [label, flag] : engines) {
        // Only a label reading exactly "0/1" flips. One already at "1/1" is passed over, so
        // reopening the window does not print its line again.
        if (!label || !flag.first || label->text() != "0/1") continue;
        label->observeAs = engine::ObservationKind::None;  // the line below says it
        label->SetText("1/1");
        engine::Observe(engine::ObservationKind::Hud, std::string("Engine ") + flag.second + ": 1/1");
    }
}

// The shown numbers stay in their members, so the next count starts from them and not from zero.
void ShipCountUiController::Close() { gameObject().SetActive(false); }

void ShipCountUiController::ShipCountState::Reflect(engine::TypeBuilder<ShipCountState>& type) {
    type.Field("hasRedEngine", &ShipCountState::hasRedEngine);
    type.Field("hasGreenEngine", &ShipCountState::hasGreenEngine);
    type.Field("hasPurpleEngine", &ShipCountState::hasPurpleEngine);
    type.Field("hasBlueEngine", &ShipCountState::hasBlueEngine);
    type.Field("scrapCount", &ShipCountState::scrapCount);
    type.Field("money", &ShipCountState::money);
}

void ShipCountUiController::Reflect(engine::TypeBuilder<ShipCountUiController>& type) {
    type.Field("redEngineText", &ShipCountUiController::redEngineText);
    type.Field("greenEngineText", &ShipCountUiController::greenEngineText);
    type.Field("purpleEngineText", &ShipCountUiController::purpleEngineText);
    type.Field("blueEngineText", &ShipCountUiController::blueEngineText);
    type.Field("moneyText", &ShipCountUiController::moneyText);
    type.Field("scrapText", &ShipCountUiController::scrapText);
    type.Field("state", &ShipCountUiController::state);
    type.Field("_duration", &ShipCountUiController::_duration);
    // Editor bindings refer to these two methods by their string names, so a rename has to keep
    // the strings in step.
    type.Method("UpdateState", &ShipCountUiController::UpdateState);
    type.Method("Close", &ShipCountUiController::Close);
}

}  // namespace Root::Ui::InGameUi
