#include "App/Runner.h"

#include "App/RunScript.h"
#include "Core/Base/Managers/Input/InputHandler.h"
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
#include "Engine/Platform/Bootstrap.h"
#include "Sdk/Metrics/MetricsSettingsService.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"
#include "Sdk/SdkTypes.h"
#include "Sdk/UI/Documents/TermsFlowUIController.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#ifndef SHIPWRECK_ASSETS_DIR
#define SHIPWRECK_ASSETS_DIR "Assets"
#endif

namespace {

constexpr const char* SceneListPath = "Scenes/SceneList";
constexpr const char* DefaultRunPath = "Runs/Default";

std::string Stamp(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%8.2f] ", seconds);
    return buffer;
}

// Prints what a player would see while a run lasts, plus the milestones of the start-up road.
class RunWatch {
public:
    explicit RunWatch(std::ostream& out) {
        observer_ = engine::AddObservationListener([&out](engine::ObservationKind kind, const std::string& text) {
            out << Stamp(engine::Time::unscaledTime()) << engine::ObservationKindName(kind) << ": " << text << "\n";
        });
        sdkReady_ = Brisel::Sdk::BriselSdkManager::InitializedEvent().Subscribe(
            [] { engine::Observe(engine::ObservationKind::Info, "services initialised"); });
        inputReady_ = Kestrane::Input::InputHandler::OnInputsInitialized.Subscribe(
            [] { engine::Observe(engine::ObservationKind::Info, "input ready"); });
    }
    ~RunWatch() {
        Brisel::Sdk::BriselSdkManager::InitializedEvent().Unsubscribe(sdkReady_);
        Kestrane::Input::InputHandler::OnInputsInitialized.Unsubscribe(inputReady_);
        engine::RemoveObservationListener(observer_);
    }
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

private:
    int observer_ = 0;
    int sdkReady_ = 0;
    int inputReady_ = 0;
};

void DefineActions(RunScript& script, std::ostream& out, engine::Runtime& rt) {
    using Json = RunScript::Json;
    script.Define("say", [&out](const Json& step, std::string& error) {
        if (!step.contains("text") || !step["text"].is_string()) {
            error = "\"say\" needs a \"text\"";
            return false;
        }
        out << Stamp(engine::Time::unscaledTime()) << "note: " << step["text"].get<std::string>() << "\n";
        return true;
    });
    script.Define("timeScale", [](const Json& step, std::string& error) {
        if (!step.contains("value") || !step["value"].is_number() || step["value"].get<double>() < 0) {
            error = "\"timeScale\" needs a \"value\" of 0 or more";
            return false;
        }
        engine::Time::SetTimeScale(step["value"].get<float>());
        return true;
    });
    script.Define("background", [](const Json& step, std::string& error) {
        if (!step.contains("value") || !step["value"].is_boolean()) {
            error = "\"background\" needs a boolean \"value\"";
            return false;
        }
        engine::SetApplicationPaused(step["value"].get<bool>());
        return true;
    });
    // Controls by binding path, e.g. "<Keyboard>/e" or "<Gamepad>/buttonSouth".
    auto control = [](const Json& step, std::string& error) -> std::string {
        if (!step.contains("control") || !step["control"].is_string() || step["control"].get<std::string>().empty()) {
            error = "needs a \"control\" path";
            return {};
        }
        return step["control"].get<std::string>();
    };
    script.Define("press", [control](const Json& step, std::string& error) {
        std::string path = control(step, error);
        if (path.empty()) return false;
        engine::Input().Press(path);
        return true;
    });
    script.Define("release", [control](const Json& step, std::string& error) {
        std::string path = control(step, error);
        if (path.empty()) return false;
        engine::Input().Release(path);
        return true;
    });
    script.Define("tap", [control](const Json& step, std::string& error) {
        std::string path = control(step, error);
        if (path.empty()) return false;
        int frames = step.value("frames", 1);
        engine::Input().Tap(path, frames < 1 ? 1 : frames);
        return true;
    });
    script.Define("stick", [control](const Json& step, std::string& error) {
        std::string path = control(step, error);
        if (path.empty()) return false;
        const Json& v = step.contains("value") ? step["value"] : Json();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            error = "\"stick\" needs a \"value\" [x, y]";
            return false;
        }
        engine::Input().SetControl(path, engine::Vector2(v[0].get<float>(), v[1].get<float>()));
        return true;
    });
    script.Define("scene", [&rt](const Json& step, std::string& error) {
        if (!step.contains("name") || !step["name"].is_string()) {
            error = "\"scene\" needs a \"name\"";
            return false;
        }
        if (!rt.LoadScene(step["name"].get<std::string>())) {
            error = "unknown scene";
            return false;
        }
        return true;
    });
    // The player presses OK on the pop-up window on screen (the terms window at first start).
    script.Define("ok", [](const Json&, std::string& error) {
        if (!Brisel::Sdk::TermsFlowUIController::PressOkOnActiveWindow()) {
            error = "no pop-up window is open";
            return false;
        }
        return true;
    });
    script.Define("quit", [&rt](const Json&, std::string&) {
        rt.RequestQuit();
        return true;
    });
}

}  // namespace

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
    // Nothing reaches the network unless an endpoint is configured.
    if (!options.metricsUrl.empty()) {
        engine::HttpClient::Instance().SetTransport(std::make_unique<engine::CurlHttpTransport>());
        Brisel::Sdk::MetricsSettingsService::SetEndpointOverride(options.metricsUrl);
    }
    engine::Input().AddDevice(engine::InputDeviceClass::Keyboard, "Keyboard");
    engine::Input().AddDevice(engine::InputDeviceClass::Mouse, "Mouse");
    engine::Input().AddDevice(engine::InputDeviceClass::XInputController, "Virtual Gamepad");

    engine::Runtime& rt = engine::Runtime::Get();
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    if (!engine::SceneLoader::ReadSceneList(SceneListPath, scenes, error) || scenes.empty()) {
        err << "shipwreck: cannot read the scene list: " << (error.empty() ? "it is empty" : error) << "\n";
        return 1;
    }
    rt.SetSceneRegistry(scenes);
    rt.SetSceneBuilder(engine::SceneLoader::Builder());

    RunScript script;
    DefineActions(script, out, rt);
    std::optional<RunScript::Json> runDoc;
    if (options.runFile.empty()) {
        runDoc = engine::Assets::ReadJson(DefaultRunPath, error);
    } else {
        runDoc = engine::Assets::ReadJsonFile(options.runFile, error);
    }
    if (!runDoc || !script.Load(*runDoc, error)) {
        err << "shipwreck: bad run file: " << error << "\n";
        return 1;
    }

    RunWatch watch(out);

    std::string start = options.scene.empty() ? scenes.front().name : options.scene;
    if (!rt.LoadSceneNow(start)) {
        err << "shipwreck: cannot start in scene \"" << start << "\"\n";
        return 1;
    }

    double seconds = options.seconds.value_or(script.seconds());
    float delta = 1.0f / script.fps();
    script.RunDue(0);
    while (engine::Time::unscaledTime() + 1e-9 < seconds && !rt.quitRequested()) {
        rt.Frame(delta);
        script.RunDue(engine::Time::unscaledTime());
    }
    engine::QuitAndDrain();
    out << Stamp(engine::Time::unscaledTime()) << "end of run\n";
    rt.Reset();
    return 0;
}
