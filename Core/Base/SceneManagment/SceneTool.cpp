#include "Core/Base/SceneManagment/SceneTool.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace Kestrane::Scene {

namespace {
// The engine holds a load at this progress while activation is held back. It computes the value
// in float steps and can stop a rounding short of it, so the test allows for that.
constexpr float HeldProgress = 0.9f;
constexpr float ProgressTolerance = 0.0001f;
}  // namespace

engine::Routine SceneTool::LoadSceneAsync(std::string scene) { return Load(std::move(scene), false); }

engine::Routine SceneTool::LoadSceneAsync(int buildIndex) { return Load(NameOf(buildIndex), false); }

engine::Routine SceneTool::LoadSceneAsyncSwitch(std::string scene) { return Load(std::move(scene), true); }

engine::Routine SceneTool::LoadSceneAsyncSwitch(int buildIndex) { return Load(NameOf(buildIndex), true); }

engine::Routine SceneTool::Load(std::string scene, bool switchAtOnce) {
    // Cleared first: a manual switch must never see the previous load's flag.
    if (!switchAtOnce) LoadingDone = false;
    engine::Time::SetTimeScale(1);
    async = engine::Runtime::Get().LoadSceneAsync(scene);
    std::shared_ptr<engine::AsyncOperation> op = async;
    if (!op) co_return;  // refused, and logged by the engine
    op->allowSceneActivation = false;
    op->priority = static_cast<int>(threadPriority);
    while (!op->isDone()) {
        if (op->progress() + ProgressTolerance >= HeldProgress) {
            if (switchAtOnce) {
                op->allowSceneActivation = true;
            } else {
                LoadingDone = true;
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void SceneTool::AllowSceneActivation() {
    if (LoadingDone && async) async->allowSceneActivation = true;
}

std::string SceneTool::GetCurrentScene() {
    engine::Scene* active = engine::Runtime::Get().activeScene();
    return active ? active->name() : std::string();
}

std::string SceneTool::NameOf(int buildIndex) {
    for (const engine::SceneEntry& entry : engine::Runtime::Get().sceneRegistry())
        if (entry.buildIndex == buildIndex) return entry.name;
    engine::LogError("SceneTool", "no scene with build index " + std::to_string(buildIndex));
    return {};
}

void SceneTool::Reset() {
    threadPriority = ThreadPriority::High;
    LoadingDone = false;
    async.reset();
}

}  // namespace Kestrane::Scene
