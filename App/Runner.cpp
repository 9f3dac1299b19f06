/*
 * Runs the game without a window from start to end: it sets up the engine, loads a scene and
 * advances it in fixed time steps while a run file plays the part of the player. DefineActions
 * binds the step names to input, interface, view and process controls, with readers that serve
 * both the check at load and the action itself. Text travels through the engine's observations:
 * RunWatch prints it and PrintedLines passes it to the script, whose waiting steps it may release.
 * After each frame RunGame polls the watchers, runs the due steps and renews a held aim, in that
 * order.
 */
#include "App/Runner.h"

#include "App/InteractWatch.h"
#include "App/InventoryWatch.h"
#include "App/RunScript.h"
#include "App/Thumb.h"
#include "App/WorldWatch.h"
#include "App/ZombieWatch.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Helpers/Utilities.h"
#include "Core/GameTypes.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/EngineTypes.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Net/CurlHttpTransport.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Platform/Bootstrap.h"
#include "Engine/Platform/SimulatedAdMediation.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventHandlers.h"
#include "Engine/UI/ExecuteEvents.h"
#include "Engine/UI/PointerEventData.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UITestDriver.h"
#include "Engine/UIDocument/UIDocumentTestDriver.h"
#include "Engine/UIDocument/VisualElement.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/NumberText.h"
#include "Sdk/Metrics/MetricsSettingsService.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/SdkTypes.h"
#include "Sdk/UI/Documents/TermsFlowUIController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include <signal.h>
#include <unistd.h>

#ifndef SHIPWRECK_ASSETS_DIR
#define SHIPWRECK_ASSETS_DIR "Assets"
#endif

namespace {

constexpr const char* SceneListPath = "Scenes/SceneList";
constexpr const char* DefaultRunPath = "Runs/Default";

// Pads to eight characters with two decimals so the lines stay aligned: 12.5 gives "[   12.50] ".
// snprintf cuts anything longer than the buffer.
std::string Stamp(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%8.2f] ", seconds);
    return buffer;
}

// Prints what a player would see while a run lasts, plus the milestones of the start-up road.
class RunWatch {
public:
    // The listener keeps a reference to `out`, so the stream must outlive this object. The two
    // event handlers do not print themselves; they raise an observation, which comes back through
    // this listener and gets its time stamp there.
    explicit RunWatch(std::ostream& out) {
        observer_ = engine::AddObservationListener([&out](engine::ObservationKind kind, const std::string& text) {
            out << Stamp(engine::Time::unscaledTime()) << engine::ObservationKindName(kind) << ": " << text << "\n";
        });
        sdkReady_ = Brisel::Sdk::BriselSdkManager::InitializedEvent().Subscribe(
            [] { engine::Observe(engine::ObservationKind::Info, "services initialised"); });
        inputReady_ = Kestrane::Input::InputHandler::OnInputsInitialized.Subscribe(
            [] { engine::Observe(engine::ObservationKind::Info, "input ready"); });
    }
    // The events and the listener list outlive a run. Handlers left behind would print lines twice
    // in a later run of the same process and write to a stream that may be gone.
    ~RunWatch() {
        Brisel::Sdk::BriselSdkManager::InitializedEvent().Unsubscribe(sdkReady_);
        Kestrane::Input::InputHandler::OnInputsInitialized.Unsubscribe(inputReady_);
        engine::RemoveObservationListener(observer_);
    }
    // A copy would hold the same tokens and release them a second time.
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

private:
    int observer_ = 0;
    int sdkReady_ = 0;
    int inputReady_ = 0;
};

using Json = RunScript::Json;

// A press and release on a canvas button as a finger would make it. A button laid out on the
// screen gets the click at its centre, where whatever is topmost receives it; a button the HUD data
// places without a rectangle gets the pointer down, up and click itself.
bool PressCanvasButton(engine::Button& button) {
    engine::GameObject& object = button.gameObject();
    if (object.GetComponent<engine::RectTransform>()) return engine::UITestDriver::Click(object);
    // The handlers are called directly here, so the checks on an inactive or disabled button have
    // to be made first.
    if (!button.IsInteractable() || !object.activeInHierarchy()) return false;
    // The three handlers share one event object, so they see the same pointer from down to click.
    engine::PointerEventData data;
    engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(
        &object, "OnPointerDown", [&](engine::IPointerDownHandler& h) { h.OnPointerDown(data); });
    engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(
        &object, "OnPointerUp", [&](engine::IPointerUpHandler& h) { h.OnPointerUp(data); });
    engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
        &object, "OnPointerClick", [&](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

// Step readers: each checks the members an action needs. The same reader runs when the file loads
// (so a bad member fails before play) and when the step is due.
constexpr int MaxTapFrames = 100000;
// A run may ask for no more than the engine allows, so a bad step fails when the file loads.
constexpr double MaxTimeScale = engine::Time::MaximumTimeScale;

// An empty text passes; actions that need a real name check for that themselves.
bool ReadText(const Json& step, const char* member, std::string& out, std::string& error) {
    auto it = step.find(member);
    if (it == step.end() || !it->is_string()) {
        error = std::string("needs a text \"") + member + "\"";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Both bounds are allowed values, and the message names them, so the author of a run file sees the
// accepted range.
bool ReadNumber(const Json& step, const char* member, double min, double max, double& out, std::string& error) {
    auto it = step.find(member);
    if (it == step.end() || !it->is_number() || it->get<double>() < min || it->get<double>() > max) {
        error = std::string("needs a number \"") + member + "\" from " + engine::NumberText::Format(min) + " to " +
                engine::NumberText::Format(max);
        return false;
    }
    out = it->get<double>();
    return true;
}

bool ReadFlag(const Json& step, const char* member, bool& out, std::string& error) {
    auto it = step.find(member);
    if (it == step.end() || !it->is_boolean()) {
        error = std::string("needs a boolean \"") + member + "\"";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Controls by binding path, e.g. "<Keyboard>/e" or "<Gamepad>/buttonSouth".
bool ReadControl(const Json& step, std::string& path, std::string& error) {
    // The message is set again here so that a missing control and an empty one read the same.
    if (!ReadText(step, "control", path, error) || path.empty()) {
        error = "needs a \"control\" path";
        return false;
    }
    return true;
}

// A missing "frames" means one frame. `value` stays 0 for whatever is not a usable whole number,
// and the range check then refuses it: 3 passes, while 2.5 and "3" leave 0.
bool ReadFrames(const Json& step, int& frames, std::string& error) {
    frames = 1;
    auto it = step.find("frames");
    if (it == step.end()) return true;
    std::int64_t value = 0;
    // The JSON library counts unsigned numbers as integers too, so signed ones are picked out
    // first. An unsigned number is compared with the limit before it is converted, so a huge one
    // cannot wrap into a negative.
    if (it->is_number_integer() && !it->is_number_unsigned()) value = it->get<std::int64_t>();
    else if (it->is_number_unsigned() && it->get<std::uint64_t>() <= MaxTapFrames) value = it->get<std::int64_t>();
    if (value < 1 || value > MaxTapFrames) {
        error = "\"frames\" must be a whole number from 1 to " + std::to_string(MaxTapFrames);
        return false;
    }
    frames = static_cast<int>(value);
    return true;
}

bool ReadStick(const Json& step, engine::Vector2& value, std::string& error) {
    auto it = step.find("value");
    // The type and size tests come first because the later ones read the elements as numbers. Each
    // axis is limited by itself, so [1, 1] is accepted.
    const bool ok = it != step.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                    (*it)[1].is_number() && std::fabs((*it)[0].get<double>()) <= 1 && std::fabs((*it)[1].get<double>()) <= 1;
    if (!ok) {
        error = "needs a \"value\" [x, y], each from -1 to 1";
        return false;
    }
    value = engine::Vector2(static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>()));
    return true;
}

// "player: at (x, y, z) Posture": the bottom of the player's capsule, two decimals.
bool DescribePlayer(std::string& line, std::string& error) {
    engine::Vector3 bottom;
    Vorlun::Player::PlayerController* player = Thumb::FindPlayer(bottom, error);
    if (!player) return false;
    static constexpr const char* Postures[] = {"Stand", "Crouch", "Prone"};
    const int posture = static_cast<int>(player->characterState);
    // The enum value indexes the table, so a value outside 0 to 2 is written as "Stand" instead of
    // reading past its end.
    line = "at " + Thumb::PointText(bottom) + " " + (posture >= 0 && posture < 3 ? Postures[posture] : "Stand");
    return true;
}

// The hands' lasting acts: a view held on an object until a play time.
struct Hands {
    engine::Ref<engine::Collider> aimTarget;
    double aimUntil = 0;
};

bool ReadVector3(const Json& step, const char* member, engine::Vector3& out, std::string& error) {
    auto it = step.find(member);
    // The limit is tested on the double before the narrowing to float, so larger numbers are
    // refused with a message.
    const bool ok = it != step.end() && it->is_array() && it->size() == 3 &&
                    std::all_of(it->begin(), it->end(), [](const Json& v) {
                        return v.is_number() && std::fabs(v.get<double>()) <= 1e5;
                    });
    if (!ok) {
        error = std::string("needs a \"") + member + "\" [x, y, z], each within 100000";
        return false;
    }
    out = engine::Vector3(static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>()),
                          static_cast<float>((*it)[2].get<double>()));
    return true;
}

// {"to": [x, z], "run": bool (optional)}; any other member is a typo.
bool ReadWalk(const Json& step, engine::Vector2& to, bool& run, std::string& error) {
    // The members common to all steps are let through as well, since the body handed to a reader
    // is the whole step.
    for (const auto& [member, value] : step.items()) {
        if (member != "at" && member != "do" && member != "after" && member != "to" && member != "run") {
            error = "unknown member \"" + member + "\" (a walk takes \"to\" and \"run\")";
            return false;
        }
    }
    auto it = step.find("to");
    const bool ok = it != step.end() && it->is_array() && it->size() == 2 &&
                    std::all_of(it->begin(), it->end(), [](const Json& v) {
                        return v.is_number() && std::fabs(v.get<double>()) <= 1e5;
                    });
    if (!ok) {
        error = "needs a \"to\" [x, z], each within 100000";
        return false;
    }
    to = engine::Vector2(static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>()));
    run = false;
    // Without "run" the player walks. A "run" that is not a boolean fails with ReadFlag's message.
    return step.find("run") == step.end() || ReadFlag(step, "run", run, error);
}

// Searches depth first: a child is compared before its own children, and its whole branch before
// the next sibling. The root itself is not compared, and the first match wins.
engine::GameObject* DescendantNamed(engine::GameObject& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::GameObject* child = root.GetChild(i);
        if (child->name() == name) return child;
        if (engine::GameObject* found = DescendantNamed(*child, name)) return found;
    }
    return nullptr;
}

// "A" or "A/B": the object A, or the object B anywhere under it.
engine::Collider* FindAimTarget(engine::Runtime& rt, const std::string& path, std::string& error) {
    const size_t slash = path.find('/');
    // Without a slash, substr gets npos as its length and takes the whole path. With several, the
    // first one splits: "A/B/C" looks under A for an object named "B/C".
    const std::string outer = path.substr(0, slash);
    engine::GameObject* object = rt.Find(outer);
    if (object && slash != std::string::npos) object = DescendantNamed(*object, path.substr(slash + 1));
    if (!object) {
        error = "no object \"" + path + "\" in the scene";
        return nullptr;
    }
    auto* collider = object->GetComponent<engine::Collider>();
    // This second search is for plain names; a path with a slash has already said which object is
    // meant.
    if (!collider && slash == std::string::npos) {
        // A held item may share its name with the world item a player aims at: take the one with a body.
        for (engine::Collider* candidate : rt.FindObjectsOfType<engine::Collider>())
            if (candidate->gameObject().name() == path) return candidate;
    }
    if (!collider) error = "\"" + path + "\" has no collider to aim at";
    return collider;
}

// Yaw on the body and pitch on the camera pivot, as the look itself turns them.
bool AimAt(engine::Runtime& rt, engine::Vector3 point, std::string& error) {
    auto* look = rt.FindObjectOfType<Vorlun::Player::MouseLook>(false);
    engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera();
    if (!look || !camera) {
        error = "no player view in the scene";
        return false;
    }
    // Measured from the camera, not from the body, so that the centre of the view meets the point.
    const engine::Vector3 d = point - camera->transform().position();
    // Yaw is 0 along +z and 90 along +x, so an offset of x 1 and z 1 gives 45 degrees.
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    // Pitch is positive for a point above the camera. atan2 also copes with a point straight
    // overhead, where the level distance is 0.
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
    // The look is given its yaw relative to the rotation the player started with, so that is taken
    // off first.
    float turn = yaw - look->playerOriginalRotation.EulerAngles().y;
    // Brings the turn into the half circle either way. A yaw of -170 with a starting rotation of
    // 90 gives -260, which becomes 100.
    turn -= 360.0f * std::round(turn / 360.0f);
    look->SetRotation({turn, pitch});
    return true;
}

// Keeps an aimed view on its target until its time is up, then hands the view back.
void HoldAim(engine::Runtime& rt, Hands& hands, double now) {
    // With no aim held this leaves the look alone. Going on would unlock it after each frame and
    // undo a lock set by the game.
    if (!hands.aimTarget.IsValid() && hands.aimUntil == 0) return;
    auto* look = rt.FindObjectOfType<Vorlun::Player::MouseLook>(false);
    engine::Collider* target = hands.aimTarget.Get();
    std::string error;
    // The aim is worked out anew on each call, so the view follows a moving target. If the target
    // is gone, the time is up or no view is found, control falls through to the release below.
    if (target && now < hands.aimUntil && AimAt(rt, target->bounds().center, error)) {
        if (look) look->LockLook(true);
        return;
    }
    if (look) look->LockLook(false);
    // Clearing both values makes the next call return early, so the look is unlocked once per aim.
    hands.aimTarget = nullptr;
    hands.aimUntil = 0;
}

// A line of the run's own ("note: ..."), which later steps may wait for as for the game's lines.
void PrintOwn(std::ostream& out, RunScript& script, const std::string& line) {
    // This line goes straight to the stream and not through an observation, so the listener in
    // PrintedLines does not see it. The script has to be told here.
    out << Stamp(engine::Time::unscaledTime()) << line << "\n";
    script.Printed(line, engine::Time::unscaledTime());
}

// Hands every line the game prints to the run, for its "after" steps.
class PrintedLines {
public:
    explicit PrintedLines(RunScript& script) {
        // Builds the same "kind: text" form that RunWatch prints, without the stamp, so an "after"
        // text can be copied from the output of an earlier run.
        token_ = engine::AddObservationListener([&script](engine::ObservationKind kind, const std::string& text) {
            script.Printed(std::string(engine::ObservationKindName(kind)) + ": " + text, engine::Time::unscaledTime());
        });
    }
    ~PrintedLines() { engine::RemoveObservationListener(token_); }
    PrintedLines(const PrintedLines&) = delete;
    PrintedLines& operator=(const PrintedLines&) = delete;

private:
    int token_ = 0;
};

// Must run before the script loads, since Load refuses actions it does not know. The lambdas keep
// references to the arguments, which therefore have to live as long as the script is run.
void DefineActions(RunScript& script, std::ostream& out, engine::Runtime& rt, Hands& hands, Thumb& thumb) {
    script.Define(
        "say",
        [&out, &script](const Json& step, std::string& error) {
            std::string text;
            if (!ReadText(step, "text", text, error)) return false;
            PrintOwn(out, script, "note: " + text);
            return true;
        },
        [](const Json& step, std::string& error) {
            std::string text;
            return ReadText(step, "text", text, error);
        });
    script.Define(
        "timeScale",
        [](const Json& step, std::string& error) {
            double value = 0;
            if (!ReadNumber(step, "value", 0, MaxTimeScale, value, error)) return false;
            // A scale of 0 is allowed and does not stall the script: steps are timed by unscaled
            // time, so a later one can set the scale back.
            engine::Time::SetTimeScale(static_cast<float>(value));
            return true;
        },
        [](const Json& step, std::string& error) {
            double value = 0;
            return ReadNumber(step, "value", 0, MaxTimeScale, value, error);
        });
    script.Define(
        "background",
        [](const Json& step, std::string& error) {
            bool value = false;
            if (!ReadFlag(step, "value", value, error)) return false;
            engine::SetApplicationPaused(value);
            return true;
        },
        [](const Json& step, std::string& error) {
            bool value = false;
            return ReadFlag(step, "value", value, error);
        });
    // Shared by "press" and "release", which take the same single member.
    auto checkControl = [](const Json& step, std::string& error) {
        std::string path;
        return ReadControl(step, path, error);
    };
    script.Define(
        "press",
        [](const Json& step, std::string& error) {
            std::string path;
            if (!ReadControl(step, path, error)) return false;
            engine::Input().Press(path);
            return true;
        },
        checkControl);
    script.Define(
        "release",
        [](const Json& step, std::string& error) {
            std::string path;
            if (!ReadControl(step, path, error)) return false;
            engine::Input().Release(path);
            return true;
        },
        checkControl);
    script.Define(
        "tap",
        [](const Json& step, std::string& error) {
            std::string path;
            int frames = 1;
            if (!ReadControl(step, path, error) || !ReadFrames(step, frames, error)) return false;
            engine::Input().Tap(path, frames);
            return true;
        },
        [](const Json& step, std::string& error) {
            std::string path;
            int frames = 1;
            return ReadControl(step, path, error) && ReadFrames(step, frames, error);
        });
    script.Define(
        "stick",
        [](const Json& step, std::string& error) {
            std::string path;
            engine::Vector2 value;
            if (!ReadControl(step, path, error) || !ReadStick(step, value, error)) return false;
            engine::Input().SetControl(path, value);
            return true;
        },
        [](const Json& step, std::string& error) {
            std::string path;
            engine::Vector2 value;
            return ReadControl(step, path, error) && ReadStick(step, value, error);
        });
    script.Define(
        "scene",
        [&rt](const Json& step, std::string& error) {
            std::string name;
            if (!ReadText(step, "name", name, error)) return false;
            // Loading the run file checks that a name is given, not that the scene exists. An
            // unknown name therefore shows up as a failed step during play, and the run goes on.
            if (!rt.LoadScene(name)) {
                error = "unknown scene";
                return false;
            }
            return true;
        },
        [](const Json& step, std::string& error) {
            std::string name;
            return ReadText(step, "name", name, error);
        });
    // The player presses OK on the pop-up window on screen (the terms window at first start).
    script.Define("ok", [](const Json&, std::string& error) {
        if (!Brisel::Sdk::TermsFlowUIController::PressOkOnActiveWindow()) {
            error = "no pop-up window is open";
            return false;
        }
        return true;
    });
    // The answer goes out through PrintOwn, so a later step can wait for "player: at" like any
    // other printed line.
    script.Define("where", [&out, &script](const Json&, std::string& error) {
        std::string line;
        if (!DescribePlayer(line, error)) return false;
        PrintOwn(out, script, "player: " + line);
        return true;
    });
    // A press and release on a named element of the window on screen, else on a canvas button,
    // else a tap of an on-screen pad button (down one frame, up the next).
    script.Define(
        "click",
        [&thumb](const Json& step, std::string& error) {
            std::string name;
            if (!ReadText(step, "name", name, error)) return false;
            // A window element with this name settles the click: if it cannot be pressed, the step
            // fails without trying a canvas button or pad button of the same name.
            if (engine::VisualElement* element = engine::UIDocumentTestDriver::FindNamed(name)) {
                if (engine::UIDocumentTestDriver::Press(*element)) return true;
                error = "\"" + name + "\" cannot be pressed";
                return false;
            }
            // Several buttons may share a name. One that does not take the press is passed over
            // and the next is tried.
            for (engine::Button* button : engine::Runtime::Get().FindObjectsOfType<engine::Button>())
                if (button->gameObject().name() == name && PressCanvasButton(*button)) return true;
            if (thumb.Tap(name, error)) return true;
            // A message left by Tap is kept as the reason. Without one, the general message below
            // is used.
            if (!error.empty()) return false;
            error = "nothing named \"" + name + "\" to click";
            return false;
        },
        [](const Json& step, std::string& error) {
            std::string name;
            if (!ReadText(step, "name", name, error) || name.empty()) {
                error = "needs a text \"name\"";
                return false;
            }
            return true;
        });
    // The player set down on a floor point (the capsule's bottom there), facing `yaw` degrees.
    script.Define(
        "place",
        [&rt](const Json& step, std::string& error) {
            engine::Vector3 point;
            double yaw = 0;
            // Both members are read before anything moves, so a bad step leaves the player where
            // it was.
            if (!ReadVector3(step, "position", point, error) || !ReadNumber(step, "yaw", -360, 360, yaw, error))
                return false;
            engine::Vector3 bottom;
            // FindPlayer also fills in `bottom`, the capsule's present lowest point, which the new
            // position is worked out from.
            auto* player = Thumb::FindPlayer(bottom, error);
            auto* look = rt.FindObjectOfType<Vorlun::Player::MouseLook>(false);
            if (!player || !look) {
                error = "no player in the scene";
                return false;
            }
            engine::Transform& body = player->transform();
            // The body's origin need not be at its feet, so its offset from the capsule's bottom
            // is kept. With the origin at height 1 and the bottom at 0, a point at height 2 puts
            // the origin at 3.
            body.SetPosition(point + (body.position() - bottom));
            // Hands the new position to physics at once, so queries made before the next physics
            // step do not find the player at the old place.
            engine::Physics::SyncTransforms();
            float turn = static_cast<float>(yaw) - look->playerOriginalRotation.EulerAngles().y;
            // Wrapped as in AimAt: a yaw of 350 with a starting rotation of 0 becomes -10. The
            // pitch of 0 below levels the view.
            turn -= 360.0f * std::round(turn / 360.0f);
            look->SetRotation({turn, 0});
            return true;
        },
        [](const Json& step, std::string& error) {
            engine::Vector3 point;
            double yaw = 0;
            return ReadVector3(step, "position", point, error) && ReadNumber(step, "yaw", -360, 360, yaw, error);
        });
    // The view centre turned onto an object's collider and held there for `seconds`.
    script.Define(
        "aim",
        [&rt, &hands](const Json& step, std::string& error) {
            std::string path;
            double seconds = 0;
            if (!ReadText(step, "object", path, error) || !ReadNumber(step, "seconds", 0, 3600, seconds, error))
                return false;
            engine::Collider* target = FindAimTarget(rt, path, error);
            if (!target || !AimAt(rt, target->bounds().center, error)) return false;
            // A new aim replaces one that is still held, target and end time together.
            hands.aimTarget = engine::Ref<engine::Collider>(target);
            hands.aimUntil = engine::Time::unscaledTime() + seconds;
            // Locks the look now instead of after the next frame. With `seconds` 0 the time is
            // already up, so the view is turned once and released straight away.
            HoldAim(rt, hands, engine::Time::unscaledTime());
            return true;
        },
        [](const Json& step, std::string& error) {
            std::string path;
            double seconds = 0;
            if (!ReadText(step, "object", path, error) || path.empty()) {
                error = "needs a text \"object\"";
                return false;
            }
            return ReadNumber(step, "seconds", 0, 3600, seconds, error);
        });
    // The move stick pushed toward a floor point until there, blocked or out of time; later steps
    // do not wait for it.
    script.Define(
        "walk",
        [&thumb](const Json& step, std::string& error) {
            engine::Vector2 to;
            bool run = false;
            return ReadWalk(step, to, run, error) && thumb.Walk(to, run, error);
        },
        [](const Json& step, std::string& error) {
            engine::Vector2 to;
            bool run = false;
            return ReadWalk(step, to, run, error);
        });
    // The process killed as a phone kills an app: now, or once the next write of a file matching
    // `during` is half done. What was printed so far is flushed first, so a run shows where it died.
    auto readDuring = [](const Json& step, std::optional<std::string>& pattern, std::string& error) {
        // Leaving out "during" is valid and keeps the pattern unset, which means the kill happens
        // at once.
        auto it = step.find("during");
        if (it == step.end()) return true;
        if (!it->is_string() || it->get<std::string>().empty()) {
            error = "\"during\" must be a file pattern such as \"*.sav\"";
            return false;
        }
        pattern = it->get<std::string>();
        return true;
    };
    script.Define(
        "kill",
        [&out, readDuring](const Json& step, std::string& error) {
            std::optional<std::string> pattern;
            if (!readDuring(step, pattern, error)) return false;
            // SIGKILL ends the process without destructors or exit handlers, so text still in a
            // buffer would be lost. The first call empties the C++ stream, the second all open C
            // output streams.
            out.flush();
            std::fflush(nullptr);
            if (pattern) {
                // The step ends here and play continues; the process dies later, at the matching
                // write.
                engine::Files::SetKillDuringNextWriteForTesting(*pattern);
                return true;
            }
            ::kill(::getpid(), SIGKILL);
            return true;
        },
        [readDuring](const Json& step, std::string& error) {
            std::optional<std::string> pattern;
            return readDuring(step, pattern, error);
        });
    script.Define("quit", [&rt](const Json&, std::string&) {
        // This is a request that the main loop tests before its next frame, so other steps already
        // due still run.
        rt.RequestQuit();
        return true;
    });
}

// The run's ad network: each scripted format's ready flag and the course of its shows.
void ScriptAds(const RunScript& script) {
    // The script applies to the simulated network alone. With another one in place, or no "ads" in
    // the file, nothing is changed.
    auto* sim = dynamic_cast<engine::SimulatedAdMediation*>(&engine::AdMediation::Instance());
    if (!sim || script.ads().empty()) return;
    using Format = engine::AdMediation::Format;
    using Outcome = engine::SimulatedAdMediation::ShowScript::Outcome;
    for (const auto& [name, ad] : script.ads()) {
        // ReadAds lets just the two format names through, so whatever is not "Rewarded" is
        // "Interstitial".
        const Format format = name == "Rewarded" ? Format::Rewarded : Format::Interstitial;
        engine::SimulatedAdMediation::ShowScript show;
        show.outcome = ad.show == RunScript::AdScript::Show::Watched       ? Outcome::Watched
                       : ad.show == RunScript::AdScript::Show::ClosedEarly ? Outcome::ClosedEarly
                                                                           : Outcome::FailsToShow;
        // Converts seconds to frames at the run's rate, with at least one: 1 second at 60 fps is
        // 60 frames, while 0.001 second rounds to 0 and is raised to 1.
        show.closeAfterFrames = std::max(1, static_cast<int>(std::lround(ad.seconds * script.fps())));
        show.reloads = ad.ready;
        sim->ScriptShow(format, show);
        sim->SetReady(format, ad.ready);
    }
}

// Every save settings of a scene's helpers replaced by a copy that encrypts with `key`; the shared
// asset itself stays as authored.
void UseSaveKey(engine::Scene& scene, const std::string& key) {
    using Kestrane::Helpers::SerializationHelper;
    using Kestrane::Helpers::SerializationSettings;
    for (SerializationHelper* helper : scene.FindObjectsOfType<SerializationHelper>(true)) {
        // A helper without settings gets default ones, so its saves are encrypted as well.
        // Changing the shared object in place would carry the key into whatever else uses it.
        auto settings = helper->serializationSettings ? std::make_shared<SerializationSettings>(*helper->serializationSettings)
                                                      : std::make_shared<SerializationSettings>();
        settings->EncryptData = true;
        settings->EncryptionKey = key;
        helper->serializationSettings = std::move(settings);
    }
}

}  // namespace

// Returns 1 when the setup fails, with the reason on `err`, and 0 once the run has played. Failed
// steps are logged and do not change the result. The setup order matters: folders and types come
// before scenes, and actions before the run file.
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err) {
    engine::SetLogMainThread();
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    if (!engine::UseDataRoot(options.dataDir)) {
        err << "shipwreck: cannot use the data folder \"" << options.dataDir << "\"\n";
        return 1;
    }

    engine::RegisterEngineTypes();
    RegisterSdkTypes();
    RegisterGameTypes();
    engine::InstallFacilities();
    // Nothing reaches the network unless an endpoint is configured; a run in the same process as an
    // earlier one (the tests) does not inherit that one's endpoint.
    Brisel::Sdk::MetricsSettingsService::SetEndpointOverride(options.metricsUrl);
    if (!options.metricsUrl.empty())
        engine::HttpClient::Instance().SetTransport(std::make_unique<engine::CurlHttpTransport>());
    // Steps name their controls by device path, such as "<Keyboard>/e" or "<Gamepad>/buttonSouth",
    // so a device of each kind is added before any step can run.
    engine::Input().AddDevice(engine::InputDeviceClass::Keyboard, "Keyboard");
    engine::Input().AddDevice(engine::InputDeviceClass::Mouse, "Mouse");
    engine::Input().AddDevice(engine::InputDeviceClass::XInputController, "Virtual Gamepad");

    engine::Runtime& rt = engine::Runtime::Get();
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    if (!engine::SceneLoader::ReadSceneList(SceneListPath, scenes, error) || scenes.empty()) {
        // The list may be readable and still have no entries, in which case `error` is blank and
        // the reason is given here.
        err << "shipwreck: cannot read the scene list: " << (error.empty() ? "it is empty" : error) << "\n";
        return 1;
    }
    rt.SetSceneRegistry(scenes);
    engine::SceneBuilder builder = engine::SceneLoader::Builder();
    if (options.saveKey) {
        // Applied once a scene is built and before any of its components runs, so the save game
        // reads the key from its first moment.
        builder = [builder, key = *options.saveKey](const engine::SceneEntry& entry, engine::Scene& scene,
                                                    std::string& error) {
            // `builder` in here is the copy captured before the variable was reassigned, so this
            // calls the plain scene builder and not itself. A scene that fails to build is
            // reported as it is, without touching its settings.
            if (!builder(entry, scene, error)) return false;
            UseSaveKey(scene, key);
            return true;
        };
    }
    rt.SetSceneBuilder(std::move(builder));

    RunScript script;
    Hands hands;
    Thumb thumb([&out, &script](const std::string& line) { PrintOwn(out, script, line); });
    // The script, the hands and the thumb are locals of this function, so the references the
    // actions keep stay valid until the run is over.
    DefineActions(script, out, rt, hands, thumb);
    std::optional<RunScript::Json> runDoc;
    if (options.runFile.empty()) {
        runDoc = engine::Assets::ReadJson(DefaultRunPath, error, RunScript::MaxFileBytes);
    } else {
        runDoc = engine::Assets::ReadJsonFile(options.runFile, error, RunScript::MaxFileBytes);
    }
    if (!runDoc) {
        err << "shipwreck: bad run file: " << error << "\n";
        return 1;
    }
    const std::string runFile = options.runFile.empty() ? DefaultRunPath : options.runFile;
    if (!script.Load(*runDoc, error)) {
        err << "shipwreck: bad run file: \"" << runFile << "\": " << error << "\n";
        return 1;
    }
    // The run's wall clock starts where the file says and moves with play time from there.
    if (script.clock() && !engine::WallClock::Start(*script.clock())) {
        // Load checks that the clock is text; whether the text is a usable time is found out here.
        err << "shipwreck: bad run file: \"" << runFile << "\": \"clock\" must be a UTC time such as "
            << "\"2026-01-05T10:00:00Z\"\n";
        return 1;
    }
    // Needs the loaded file, for its fps as well as its ads, and comes before the first scene so
    // that the scene starts with the scripted answers.
    ScriptAds(script);

    // The listeners are in place before the first scene loads, so lines raised while it starts are
    // printed and can release waiting steps.
    RunWatch watch(out);
    PrintedLines printedLines(script);
    InventoryWatch inventoryWatch;
    InteractWatch interactWatch;
    WorldWatch worldWatch;
    ZombieWatch zombieWatch;

    std::string start = options.scene.empty() ? scenes.front().name : options.scene;
    if (!rt.LoadSceneNow(start)) {
        err << "shipwreck: cannot start in scene \"" << start << "\"\n";
        return 1;
    }

    // The command line wins over the run file, whose length is 10 seconds when it gives none.
    double seconds = options.seconds.value_or(script.seconds());
    // Time advances by this fixed amount per frame however long the frame really takes, so 10
    // seconds at 60 fps are about 600 frames.
    float delta = 1.0f / script.fps();
    // Steps due at 0 run before the first frame, so that frame already sees their input.
    script.RunDue(0);
    // The margin keeps a time that rounding left a hair short of the end from costing one more
    // frame.
    while (engine::Time::unscaledTime() + 1e-9 < seconds && !rt.quitRequested()) {
        rt.Frame(delta);
        thumb.AfterFrame();
        // The watchers read the state the frame has just left. They are polled before the steps,
        // so a line they print can release a waiting step in this same pass.
        inventoryWatch.Poll();
        interactWatch.Poll();
        worldWatch.Poll();
        zombieWatch.Poll();
        script.RunDue(engine::Time::unscaledTime());
        // Comes after the steps, so an aim begun or replaced by one of them is the view the next
        // frame starts with.
        HoldAim(rt, hands, engine::Time::unscaledTime());
    }
    // Runs while the listeners still exist, so lines raised during shutdown are printed ahead of
    // the closing line.
    engine::QuitAndDrain();
    out << Stamp(engine::Time::unscaledTime()) << "end of run\n";
    // Clears the shared runtime, so a later run in the same process does not start with this one's
    // scene.
    rt.Reset();
    return 0;
}
