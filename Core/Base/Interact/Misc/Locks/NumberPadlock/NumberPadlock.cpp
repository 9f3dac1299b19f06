/*
 * Keeps the wheels' digits as a string, turns them into a number and opens once that number has
 * matched UnlockCode for long enough. Wheels call InteractDigit, which updates CodeCache and
 * CurrentCode; OnFrame compares the number each frame and starts or stops the Unlock routine. The
 * flag unlocking_ keeps a single routine running, and isUnlocked ends the comparison for good.
 * Unlock finishes by cancelling the examination, and the drop handler subscribed in OnStart then
 * deactivates the opened padlock.
 */
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlock.h"

#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlockDigits.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <charconv>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "NumberPadlock";
}  // namespace

void NumberPadlock::OnStart() {
    if (DigitsCount < 1 || DigitsCount > MaxDigits) {
        engine::LogError(Tag, gameObject().Path() + " has " + std::to_string(DigitsCount) + " wheels; a padlock takes 1 to " +
                                  std::to_string(MaxDigits) + ", so it stays locked.");
        SetEnabled(false);
        return;
    }
    // One '0' per wheel, which agrees with the initial CurrentCode of 0: three wheels give "000".
    CodeCache.assign(static_cast<size_t>(DigitsCount), '0');

    // The examine manager sits on the player's camera rig beside the registry.
    if (ScriptManager::HasReference()) examineManager = ScriptManager::Instance()->C<Player::ExamineManager>();
    if (!examineManager.IsValid()) examineManager = engine::Runtime::Get().FindObjectOfType<Player::ExamineManager>(true);

    // Passing true also reaches wheels on inactive children. Each wheel gets its way back to the
    // padlock here, and does nothing on a click until then.
    for (NumberPadlockDigits* wheel : gameObject().GetComponentsInChildren<NumberPadlockDigits>(true)) {
        wheel->numberPadlock = this;
        wheels_.emplace_back(wheel);
    }

    // Opened and put back: the padlock is gone.
    if (Player::ExamineManager* examine = examineManager.Get()) {
        examine->OnDropObject.Subscribe(*this, [this] {
            // Runs on each drop, so the flag must be tested: a padlock put back while still locked
            // stays in the world.
            if (isUnlocked) gameObject().SetActive(false);
        });
    }
}

void NumberPadlock::OnFrame() {
    if (isUnlocked) return;
    if (CurrentCode == UnlockCode) {
        // The numbers match on each frame of the wait, so without this return a new routine would
        // start every frame.
        if (unlocking_) return;
        unlocking_ = true;
        // The handle is kept so that turning a wheel away can stop the wait; the next match then
        // starts it from the beginning.
        unlockRoutine_ = StartRoutine(Unlock());
    } else if (unlocking_) {
        // Turned past the combination before the wait ended.
        StopRoutine(unlockRoutine_);
        unlocking_ = false;
    }
}

void NumberPadlock::OnDisable() {
    // Deactivation cuts the opening sequence; let the next frame with the combination set start it again.
    if (unlocking_ && !gameObject().activeInHierarchy()) unlocking_ = false;
}

engine::Routine NumberPadlock::Unlock() {
    co_await engine::WaitForSeconds(UnlockWaitTime);
    if (engine::Animation* animation = m_animation.Get(); animation && !unlockAnimation.empty()) {
        // A run that was stopped after the animation began can be followed by another; isPlayed
        // keeps that one from repeating the sound and animation, though it still waits for the
        // animation to end.
        if (!isPlayed) {
            if (UnlockSound) engine::AudioSource::PlayClipAtPoint(UnlockSound, transform().position(), UnlockVolume);
            animation->wrapMode = engine::WrapMode::Once;
            animation->Play(unlockAnimation);
            isPlayed = true;
        }
        // The wait spans frames in which the animation may be destroyed, so it holds a Ref and
        // tests it; a lost animation ends the wait.
        engine::Ref<engine::Animation> held = animation;
        co_await engine::WaitUntil([held] { return !held.IsValid() || !held->isPlaying(); });
        co_await engine::WaitForSeconds(AfterAnimationSeconds);
    }
    for (const engine::Ref<NumberPadlockDigits>& wheel : wheels_)
        if (NumberPadlockDigits* w = wheel.Get()) w->isUsable = false;
    unlocking_ = false;
    // Must be set before CancelExamine, because the drop handler reads it to decide whether the
    // padlock leaves the world.
    isUnlocked = true;
    UnlockEvent.Invoke();
    // Examine mode puts the padlock back, and the put-back takes it out of the world.
    if (Player::ExamineManager* examine = examineManager.Get()) examine->CancelExamine();
}

void NumberPadlock::InteractDigit(int digitIndex) {
    // The index comes from data on the wheel, so it is checked against the string before being
    // used on it.
    if (digitIndex < 0 || digitIndex >= static_cast<int>(CodeCache.size())) {
        engine::LogError(Tag, "Wheel " + std::to_string(digitIndex) + " is not one of the " + std::to_string(CodeCache.size()) +
                                  " wheels of " + gameObject().Path() + ".");
        return;
    }
    char& digit = CodeCache[static_cast<size_t>(digitIndex)];
    // A wheel does not carry into its neighbour: in "129" a click on wheel 2 gives "120", not
    // "130".
    digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
    // At most nine digits, so the value always fits.
    int value = 0;
    // Leading zeros drop out of the value, so "012" becomes 12 and matches an UnlockCode of 12.
    std::from_chars(CodeCache.data(), CodeCache.data() + CodeCache.size(), value);
    CurrentCode = value;
    if (DigitTurnSound) engine::AudioSource::PlayClipAtPoint(DigitTurnSound, transform().position(), TurnVolume);
}

std::optional<nlohmann::ordered_json> NumberPadlock::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["isUnlocked"] = isUnlocked;
    return block;
}

void NumberPadlock::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object() || !token.contains("isUnlocked") || !token["isUnlocked"].is_boolean()) {
        engine::LogError(Tag, "The saved block of " + gameObject().Path() + " has no readable \"isUnlocked\"; it was skipped.");
        return;
    }
    // A padlock saved open skips the wait, sound and animation: its event is raised again and the
    // object goes inactive at once.
    if (!token["isUnlocked"].get<bool>()) return;
    isUnlocked = true;
    UnlockEvent.Invoke();
    gameObject().SetActive(false);
}

void NumberPadlock::Reflect(engine::TypeBuilder<NumberPadlock>& type) {
    type.Field("DigitsCount", &NumberPadlock::DigitsCount).Range(1, MaxDigits);
    type.Field("UnlockCode", &NumberPadlock::UnlockCode);
    type.Field("DigitRotateAngle", &NumberPadlock::DigitRotateAngle);
    type.Field("RotateSpeed", &NumberPadlock::RotateSpeed);
    type.Field("UnlockWaitTime", &NumberPadlock::UnlockWaitTime);
    type.Field("m_animation", &NumberPadlock::m_animation);
    type.Field("unlockAnimation", &NumberPadlock::unlockAnimation);
    type.Field("UnlockSound", &NumberPadlock::UnlockSound);
    type.Field("DigitTurnSound", &NumberPadlock::DigitTurnSound);
    type.Field("UnlockEvent", &NumberPadlock::UnlockEvent);
    type.Field("CodeCache", &NumberPadlock::CodeCache);
    type.Field("CurrentCode", &NumberPadlock::CurrentCode);
    type.Field("isPlayed", &NumberPadlock::isPlayed);
    type.Field("isUnlocked", &NumberPadlock::isUnlocked);
    type.Field("examineManager", &NumberPadlock::examineManager);
    type.Method("InteractDigit", &NumberPadlock::InteractDigit);
}

}  // namespace Vorlun::Systems
