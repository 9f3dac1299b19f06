/*
 * Drives one store row: it draws an upgrade's level, price and ad count, and takes the player to
 * the next level by either payment. Init must come first, since the row has no upgrade to show or
 * raise until then. Both payments end in EquipmentManager::UpLevel followed by UpdateState; silver
 * gets there within the click, while an ad request answers later through OnAdWatched. _adInProcess
 * admits one request at a time, and StopWaiting clears it whether the answer came or the window
 * closed.
 */
#include "Root/Equipment/Scripts/EquipmentItemUIController.h"

#include "Root/Equipment/Scripts/EquipmentManager.h"
#include "Root/Scrap/Scripts/InventoryManager.h"

#include "Sdk/Ads/AdsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"

#include <algorithm>
#include <utility>

namespace Root::Equipment::Scripts {

namespace {
constexpr const char* Tag = "EquipmentItemUIController";

// Switches the button's whole object, not just the component; an unassigned button is skipped.
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}
}  // namespace

void EquipmentItemUIController::Init(Models::EquipmentUpgrade& upgrade) {
    // The upgrade pointer doubles as the mark of a first call, so it has to be read before the
    // next line sets it.
    const bool first = _equipmentUpgrade == nullptr;
    _equipmentUpgrade = &upgrade;
    if (engine::Image* image = adButtonImage.Get()) _adSprite = image->sprite;
    // Once only: a second set of listeners would buy twice per click.
    if (first) {
        if (engine::Button* button = silverUpgradeButton.Get())
            button->onClick.AddListener(*this, [this] { OnSilverButtonClick(); });
        if (engine::Button* button = adUpgradeButton.Get())
            button->onClick.AddListener(*this, [this] { OnAdButtonClick(); });
        std::string missing;
        if (!valueSlider) missing += " valueSlider";
        if (!silverCostText) missing += " silverCostText";
        if (!silverUpgradeButton) missing += " silverUpgradeButton";
        if (!adCountText) missing += " adCountText";
        if (!adButtonImage) missing += " adButtonImage";
        if (!adUpgradeButton) missing += " adUpgradeButton";
        if (!missing.empty())
            engine::LogError(Tag, "\"" + gameObject().Path() + "\" has no" + missing + "; the row shows and offers less.");
    }
    UpdateState();
}

void EquipmentItemUIController::UpdateState() {
    if (!_equipmentUpgrade) return;
    const Models::EquipmentUpgrade& upgrade = *_equipmentUpgrade;
    // All stars go off, then the first ones go on up to the level: level 2 with three stars gives
    // on, on, off. The second bound in the loop keeps a row with fewer stars than levels inside
    // the vector.
    for (const auto& star : stars)
        if (engine::Toggle* toggle = star.Get()) toggle->SetIsOn(false);
    for (int i = 0; i < upgrade.Level && i < static_cast<int>(stars.size()); ++i)
        if (engine::Toggle* toggle = stars[static_cast<size_t>(i)].Get()) toggle->SetIsOn(true);

    if (engine::Slider* slider = valueSlider.Get()) {
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(1.0f);
        // The slider shows the share of levels reached: level 2 of 3 gives about 0.67. An empty
        // level list gives 0 instead of a division by zero.
        const float levels = static_cast<float>(upgrade.Levels.size());
        slider->SetValue(levels > 0 ? static_cast<float>(upgrade.Level) / levels : 0.0f);
    }

    // At the last level there is nothing left to price, so both buttons go and the two texts stay
    // as they are.
    const Models::EquipmentUpgradeLevel* next = upgrade.NextLevel();
    SetShown(silverUpgradeButton, next != nullptr);
    SetShown(adUpgradeButton, next != nullptr);
    if (next) {
        if (engine::Text* text = silverCostText.Get()) text->SetText(std::to_string(next->Cost));
        if (engine::Text* text = adCountText.Get())
            text->SetText(std::to_string(_adCounter) + "/" + std::to_string(AdsPerLevel));
    }

    // The row's texts change together, so one summary line stands for them.
    std::string line = StateLine();
    // UpdateState can run with nothing changed, for example on a repeated Init; the comparison
    // keeps the same line from being reported twice in a row.
    if (line != shownLine_) {
        engine::Observe(engine::ObservationKind::Hud, line);
        shownLine_ = std::move(line);
    }
}

// Dereferences the upgrade unchecked, so the caller must have tested it, as UpdateState does. A
// flashlight at level 1 with two ads watched gives "Store flashlight: 1 stars, cost 30, ads 2/3".
std::string EquipmentItemUIController::StateLine() const {
    const Models::EquipmentUpgrade& upgrade = *_equipmentUpgrade;
    std::string line = "Store " + upgrade.Id + ": " + std::to_string(upgrade.Level) + " stars, ";
    if (const Models::EquipmentUpgradeLevel* next = upgrade.NextLevel())
        return line + "cost " + std::to_string(next->Cost) + ", ads " + std::to_string(_adCounter) + "/" +
               std::to_string(AdsPerLevel);
    return line + "complete";
}

void EquipmentItemUIController::OnSilverButtonClick() {
    if (!_equipmentUpgrade) return;
    const Models::EquipmentUpgradeLevel* next = _equipmentUpgrade->NextLevel();
    // The order of the tests matters: silver is spent only when a next level exists, and the level
    // rises only when the spending succeeded.
    if (!next || !Scrap::Scripts::InventoryManager::TrySpendSilver(next->Cost)) return;
    EquipmentManager::UpLevel(*_equipmentUpgrade);
    UpdateState();
}

void EquipmentItemUIController::OnAdButtonClick() {
    // Clicks are dropped while a request is pending, and at the last level, where an ad could buy
    // nothing.
    if (_adInProcess || !_equipmentUpgrade || !_equipmentUpgrade->NextLevel()) return;
    _adInProcess = true;
    // The callback keeps this number. If the window closes and a second request starts, a late
    // answer carrying 1 meets adRequest_ at 2 and is told apart.
    const int request = ++adRequest_;
    if (engine::Image* image = adButtonImage.Get()) {
        image->sprite = adSpinnerSprite;
        // Taken before the tween starts turning the image, because StopWaiting puts this pose
        // back.
        adImageRotation_ = image->transform().localRotation();
        // Relative, so the image turns by a full circle about z from whatever pose it has; the tween
        // is bound to the image's object, and the row kills it when it goes.
        _adSpinnerAnimation = engine::Tweens::LocalRotate(image->transform(), engine::Vector3(0, 0, -360),
                                                          SpinnerTurnSeconds,
                                                          engine::RotationTween::Mode::FastBeyond360);
        _adSpinnerAnimation->SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(engine::Tween::Endless, engine::Tween::LoopType::Incremental);
    }
    // The answer may come after the window closed or after the scene took the row away: it goes
    // through a handle, never a pointer.
    engine::Ref<EquipmentItemUIController> self(this);
    // The token is the one the window handed over at its latest opening, so closing the window
    // ends the retries.
    Brisel::Sdk::AdsManager::ShowWithRepeat(
        Brisel::Sdk::AdType::Rewarded,
        [self, request](Brisel::Sdk::AdWatchResult result) {
            if (EquipmentItemUIController* row = self.Get()) row->OnAdWatched(request, result);
        },
        "EquipmentStore." + _equipmentUpgrade->Id, _cancellationToken, AdDelayBetweenTry, AdTryCounts);
}

void EquipmentItemUIController::OnAdWatched(int request, Brisel::Sdk::AdWatchResult result) {
    // An answer to a request the window's closing already let go leaves the current one spinning.
    if (request == adRequest_) StopWaiting();
    // Credit does not depend on the request number: a rewarded ad counts even when its request was
    // already let go. Any other result leaves the count alone.
    if (result != Brisel::Sdk::AdWatchResult::Rewarded || !_equipmentUpgrade) return;
    _adCounter += 1;
    // Counts 1 and 2 only change the text; the third ad raises the level and the count starts
    // again at 0. A purchase with silver does not touch the count, so ads already watched go
    // towards the level after it.
    if (_adCounter >= AdsPerLevel) {
        EquipmentManager::UpLevel(*_equipmentUpgrade);
        _adCounter = 0;
    }
    UpdateState();
}

void EquipmentItemUIController::SetCancellationTokenSource(engine::CancellationToken token) {
    _cancellationToken = std::move(token);
}

void EquipmentItemUIController::ResetAdRequest() { StopWaiting(); }

// Common end of a request, for an answer and for a closed window. The early return matters: with
// no request running, adImageRotation_ may hold no pose of the image, and writing it would turn
// the image.
void EquipmentItemUIController::StopWaiting() {
    if (!_adInProcess) return;
    _adInProcess = false;
    // Killed before the pose is restored, so the tween cannot turn the image again afterwards.
    if (_adSpinnerAnimation) _adSpinnerAnimation->Kill();
    _adSpinnerAnimation.reset();
    if (engine::Image* image = adButtonImage.Get()) {
        image->sprite = _adSprite;
        image->transform().SetLocalRotation(adImageRotation_);
    }
}

// Unlike StopWaiting this leaves the sprite and pose as they are, since the row itself is going
// away.
void EquipmentItemUIController::OnDestroy() {
    if (_adSpinnerAnimation) _adSpinnerAnimation->Kill();
    _adSpinnerAnimation.reset();
}

void EquipmentItemUIController::Reflect(engine::TypeBuilder<EquipmentItemUIController>& type) {
    type.Field("stars", &EquipmentItemUIController::stars);
    type.Field("valueSlider", &EquipmentItemUIController::valueSlider);
    type.Field("silverCostText", &EquipmentItemUIController::silverCostText);
    type.Field("silverUpgradeButton", &EquipmentItemUIController::silverUpgradeButton);
    type.Field("adCountText", &EquipmentItemUIController::adCountText);
    type.Field("adButtonImage", &EquipmentItemUIController::adButtonImage);
    type.Field("adUpgradeButton", &EquipmentItemUIController::adUpgradeButton);
    type.Field("adSpinnerSprite", &EquipmentItemUIController::adSpinnerSprite);
}

}  // namespace Root::Equipment::Scripts
