#pragma once

#include "Engine/Core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
}

namespace Kestrane::Scene {

// The asynchronous scene loads of the loading scene. Lives for the process; its routines run on
// the component that starts them.
class SceneTool {
public:
    // The engine's background-loading priorities. Stored as an int in scene data: only append.
    enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

    static inline ThreadPriority threadPriority = ThreadPriority::High;
    // The current load has reached 0.9 and waits to be entered.
    static inline bool LoadingDone = false;
    static inline std::shared_ptr<engine::AsyncOperation> async;

    // Loads with activation held (the engine replaces the open scenes once it is allowed) and
    // ends when the load waits at 0.9, setting LoadingDone, or when it is done.
    static engine::Routine LoadSceneAsync(std::string scene);
    static engine::Routine LoadSceneAsync(int buildIndex);
    // The same, entering the scene as soon as it has loaded; LoadingDone is left alone.
    static engine::Routine LoadSceneAsyncSwitch(std::string scene);
    static engine::Routine LoadSceneAsyncSwitch(int buildIndex);
    // Lets a held load enter its scene once LoadingDone is set.
    static void AllowSceneActivation();
    static std::string GetCurrentScene();

    static void Reset();

private:
    static engine::Routine Load(std::string scene, bool switchAtOnce);
    static std::string NameOf(int buildIndex);
};

}  // namespace Kestrane::Scene
