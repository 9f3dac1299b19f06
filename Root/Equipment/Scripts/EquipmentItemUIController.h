#pragma once

#include "Root/Equipment/Scripts/Models/EquipmentUpgrade.h"

#include "Sdk/Ads/AdWatchResult.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Tasks/CancellationToken.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class RotationTween;
class Slider;
class Sprite;
class Text;
class Toggle;
}  // namespace engine

namespace Root::Equipment::Scripts {

// One row of the store window: the stars and slider of an upgrade's level, and its two ways to the
// next level, silver or three rewarded ads. Set up by the window; the ad counter lives with the row.
class EquipmentItemUIController : public engine::Component {
public:
    static constexpr int AdsPerLevel = 3;
    static constexpr float SpinnerTurnSeconds = 2.0f;  // scaled
    static constexpr double AdDelayBetweenTry = 2.0;    // scaled seconds
    static constexpr int AdTryCounts = 5;

    std::vector<engine::Ref<engine::Toggle>> stars;  // one per level
    engine::Ref<engine::Slider> valueSlider;
    engine::Ref<engine::Text> silverCostText;
    engine::Ref<engine::Button> silverUpgradeButton;
    engine::Ref<engine::Text> adCountText;
    engine::Ref<engine::Image> adButtonImage;
    engine::Ref<engine::Button> adUpgradeButton;
    std::shared_ptr<engine::Sprite> adSpinnerSprite;  // shown while an ad is requested

    void Init(Models::EquipmentUpgrade& upgrade);
    void UpdateState();
    void OnSilverButtonClick();
    void OnAdButtonClick();
    void SetCancellationTokenSource(engine::CancellationToken token);
    // The window was closed: a request cancelled with it never calls back, so the row stops
    // waiting here. A request whose ad was already watched still calls back and counts.
    void ResetAdRequest();

    void OnDestroy() override;

    bool IsAdInProcess() const { return _adInProcess; }
    int AdCounter() const { return _adCounter; }
    Models::EquipmentUpgrade* Upgrade() const { return _equipmentUpgrade; }

    static void Reflect(engine::TypeBuilder<EquipmentItemUIController>& type);

private:
    void OnAdWatched(int request, Brisel::Sdk::AdWatchResult result);
    void StopWaiting();
    std::string StateLine() const;

    std::shared_ptr<engine::Sprite> _adSprite;  // the ad button's own sprite, taken at Init
    Models::EquipmentUpgrade* _equipmentUpgrade = nullptr;  // an entry of the process-wide table
    int _adCounter = 0;  // rewarded ads towards the next level, 0-2, not stored
    bool _adInProcess = false;
    std::shared_ptr<engine::RotationTween> _adSpinnerAnimation;
    engine::CancellationToken _cancellationToken;

    engine::Quaternion adImageRotation_;  // the ad image's pose before spinning, put back after
    int adRequest_ = 0;                   // numbers the requests, so a late answer stops only its own spinner
    std::string shownLine_;               // the state line last printed
};

}  // namespace Root::Equipment::Scripts
