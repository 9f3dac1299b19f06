#include "Sdk/UI/Documents/PopUpInitializer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace Brisel::Sdk {

engine::GameObject* PopUpInitializer::InitNewUI() {
    engine::Runtime& runtime = engine::Runtime::Get();
    if (!runtime.activeScene()) {
        engine::LogError("PopUpInitializer", "no active scene to hold a pop-up window");
        return nullptr;
    }
    return runtime.CreateObject(HostName);
}

}  // namespace Brisel::Sdk
