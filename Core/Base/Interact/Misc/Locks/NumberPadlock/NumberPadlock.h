#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
}  // namespace engine

namespace Vorlun::Player {
class ExamineManager;
}

namespace Vorlun::Systems {

class NumberPadlockDigits;

// A combination padlock examined in the hand: its wheels turn one digit per click, and holding the
// right combination for a while opens it. Once open it leaves the world when it is put back.
class NumberPadlock : public engine::Component, public ISaveable {
public:
    // More wheels would make combinations that do not fit an int.
    static constexpr int MaxDigits = 9;
    static constexpr float TurnVolume = 0.1f;
    static constexpr float UnlockVolume = 0.75f;
    static constexpr float AfterAnimationSeconds = 0.5f;  // scaled

    int DigitsCount = 3;
    int UnlockCode = 123;  // the wheels left to right as decimal digits, leading zeros allowed
    float DigitRotateAngle = 36;  // degrees per digit: ten digits round a wheel
    float RotateSpeed = 10;       // smoothing time of a wheel turn, in frame times
    float UnlockWaitTime = 1;     // scaled seconds the right combination must stay set

    // ---- Opening
    engine::Ref<engine::Animation> m_animation;
    std::string unlockAnimation;
    std::shared_ptr<engine::AudioClip> UnlockSound;
    std::shared_ptr<engine::AudioClip> DigitTurnSound;
    engine::UIEvent<> UnlockEvent;

    // ---- State
    std::string CodeCache;  // one '0'..'9' per wheel
    int CurrentCode = 0;
    bool isPlayed = false;
    bool isUnlocked = false;  // saved
    engine::Ref<Player::ExamineManager> examineManager;

    // Called by a wheel: its digit goes up by one, from 9 back to 0.
    void InteractDigit(int digitIndex);

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<NumberPadlock>& type);

private:
    engine::Routine Unlock();

    std::vector<engine::Ref<NumberPadlockDigits>> wheels_;
    engine::RoutineHandle unlockRoutine_;
    bool unlocking_ = false;  // an opening sequence runs
};

}  // namespace Vorlun::Systems
