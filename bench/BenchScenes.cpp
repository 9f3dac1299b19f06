/*
 * Prepares the game's types and facilities once per process, then loads a named scene into a
 * freshly reset runtime. LoadBundledScene does the one-time setup itself, so callers need no
 * earlier call.
 */
#include "bench/BenchScenes.h"

#include "Core/GameTypes.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/EngineTypes.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Platform/Bootstrap.h"
#include "Sdk/SdkTypes.h"

#include <filesystem>
#include <string>
#include <vector>

#ifndef SHIPWRECK_ASSETS_DIR
// This relative fallback is resolved against the working directory of the process.
#define SHIPWRECK_ASSETS_DIR "Assets"
#endif

namespace bench {

void SetUpGameOnce() {
    // Guards against registering the types or adding the virtual gamepad a second time.
    static bool done = false;
    if (done) return;
    engine::RegisterEngineTypes();
    RegisterSdkTypes();
    RegisterGameTypes();
    engine::InstallFacilities();
    engine::UseDataRoot(std::filesystem::temp_directory_path() / "shipwreck-bench-data");
    engine::Input().AddDevice(engine::InputDeviceClass::XInputController, "Virtual Gamepad");
    done = true;
}

bool LoadBundledScene(std::string_view name) {
    SetUpGameOnce();
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    // The runtime is already reset here, so a failed read leaves no new scene loaded.
    if (!engine::SceneLoader::ReadSceneList("Scenes/SceneList", scenes, error)) return false;
    rt.SetSceneRegistry(scenes);
    rt.SetSceneBuilder(engine::SceneLoader::Builder());
    return rt.LoadSceneNow(name);
}

}  // namespace bench
