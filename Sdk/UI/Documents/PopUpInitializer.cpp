#include "Sdk/UI/Documents/PopUpInitializer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"

namespace Brisel::Sdk {

engine::GameObject* PopUpInitializer::InitNewUI() {
    engine::Runtime& runtime = engine::Runtime::Get();
    if (!runtime.activeScene()) {
        engine::LogError("PopUpInitializer", "no active scene to hold a pop-up window");
        return nullptr;
    }
    // The loader keeps the parsed template, so every window copies the same one.
    engine::GameObject* host = engine::SceneLoader::InstantiateTemplate(EmptyUIPopUp);
    if (!host) {
        engine::LogError("PopUpInitializer", std::string("the pop-up host template \"") + EmptyUIPopUp + "\" is missing");
        return nullptr;
    }
    host->SetName(HostName);
    return host;
}

}  // namespace Brisel::Sdk
