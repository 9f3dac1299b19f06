#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Interfaces/IItemValueProvider.h"
#include "Core/Interfaces/ISaveableArmsItem.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Animation;
class AudioClip;
class GameObject;
}  // namespace engine

namespace Vorlun::Systems {
class Inventory;
}

namespace Vorlun::Player {

// The candle held in the hands: burns down while drawn, is blown out when put away and then goes
// back into the inventory with its remaining height as the item's "Value" (percent of the range).
class CandleItem : public Systems::SwitcherBehaviour,
                   public Systems::ISaveableArmsItem,
                   public Systems::IItemValueProvider {
public:
    // References
    engine::Ref<engine::GameObject> Candle;  // its vertical scale is the candle left
    engine::Ref<engine::GameObject> CandleFlame;
    engine::Ref<engine::GameObject> CandleLight;
    engine::Ref<engine::GameObject> FlamePosition;  // the wick; the flame follows it
    engine::Ref<engine::GameObject> CandleGO;       // the drawn model with the clip player
    std::shared_ptr<engine::AudioClip> BlowOut;
    int InventoryID = 0;  // the item handed back when blown out

    // Hand-back
    bool blowOutKeepCandle = false;
    float scaleKeepCandle = 0;  // heights at or below this are not handed back

    // Clips
    std::string DrawAnimation;
    std::string HideAnimation;
    std::string BlowOutAnimation;
    std::string IdleAnimation;

    // Burning
    bool candleReduction = false;
    float reductionRate = 0;  // fraction of the height lost per scaled second
    float maxScale = 0;
    float minScale = 0;  // below this the candle is burnt out

    // State
    bool isSelected = false;
    bool IsPressed = false;  // hide the model once no clip plays

    static constexpr float BlowOutVolume = 0.35f;

    void OnSwitcherSelect() override;
    void OnSwitcherDeselect() override;
    void OnSwitcherActivate() override;
    void OnSwitcherDeactivate() override;
    std::map<std::string, Value> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;
    // The height as percent of the range, in invariant number text ("50", "12.5").
    std::string OnGetValue() override;
    // Sets the height from such a text; bad text or an empty range is refused and the height kept.
    void OnSetValue(const std::string& value) override;

    // Called by the blow-out clip.
    void BlowOut_Event();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<CandleItem>& type);

private:
    engine::Animation* Clips() const;
    bool ClipPlaying() const;
    void Play(const std::string& clip) const;
    void ShowFlame(bool show) const;
    float Height() const;
    void SetHeight(float height) const;

    engine::Routine WaitDrawn();
    engine::Routine BlowOutCandle();
    engine::Routine Scale();

    engine::Ref<Systems::Inventory> inventory_;
    engine::Ref<engine::Animation> animation_;
    engine::RoutineHandle drawRoutine_;
};

}  // namespace Vorlun::Player
