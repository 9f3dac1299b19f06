#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class OnScreenStick;
}  // namespace engine

namespace Vorlun::Player {
class PlayerController;
}

// The run's thumb on the phone HUD. A walk pushes the move stick fully toward a floor point,
// turned each frame into the player's own frame (the body's yaw decides where the stick moves it),
// until the player is within ArriveMetres of the point, makes no BlockedMetres of progress for
// BlockedSeconds, or WalkSeconds have passed; then the stick goes back to rest. A walk does not
// hold the run's later steps back, so a run author leaves it enough time before the next move.
// It feeds the stick a phone player uses: the scene's on-screen stick for the move control when
// there is one, else the pad's stick. A tap presses an on-screen button at one frame and lets go
// at the next, so the game's input read sees it exactly once.
class Thumb {
public:
    static constexpr float ArriveMetres = 0.3f;
    static constexpr float BlockedMetres = 0.05f;
    static constexpr double BlockedSeconds = 1.0;
    static constexpr double WalkSeconds = 30.0;

    // `print` receives the thumb's own line ("note: walk stopped short at (x, y, z)").
    explicit Thumb(std::function<void(const std::string&)> print) : print_(std::move(print)) {}

    // Starts a walk toward (x, z), replacing one under way; false with an error without a player.
    bool Walk(engine::Vector2 to, bool run, std::string& error);
    bool Walking() const { return walking_; }

    // Presses the active on-screen button whose object has that name. False (error untouched)
    // when there is no such button; false with an error when it is hidden.
    bool Tap(std::string_view name, std::string& error);

    // Once per frame, after the frame ran: lets go of the taps made before it and steers the walk.
    void AfterFrame();

    // The scene's player and the bottom point of its capsule; none (with an error) without one.
    static Vorlun::Player::PlayerController* FindPlayer(engine::Vector3& bottom, std::string& error);
    // "(x, y, z)" with two decimals, as the run prints positions.
    static std::string PointText(engine::Vector3 point);
    // The active on-screen stick that writes `controlPath`, if the scene has one.
    static engine::OnScreenStick* StickFor(std::string_view controlPath);

private:
    void Steer();
    void Push(engine::Vector2 direction);
    void HoldRun(bool held);
    void Stop();

    std::function<void(const std::string&)> print_;

    // The walk under way.
    bool walking_ = false;
    engine::Vector2 to_;
    bool run_ = false;
    engine::Ref<Vorlun::Player::PlayerController> player_;
    std::string movePath_, runPath_;
    engine::Ref<engine::OnScreenStick> stick_;  // none: the pad's stick
    double started_ = 0;                        // scaled seconds: the player only moves in game time
    double progressAt_ = 0;
    float closest_ = 0;  // metres left at the last progress
    engine::Vector2 pushed_;
    bool runHeld_ = false;
    bool onScreenPad_ = false;  // the run control goes to the pad the stick feeds

    // Taps waiting for their release.
    std::vector<engine::Ref<engine::GameObject>> taps_;
};
