#pragma once

#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <string_view>

namespace Brisel::Sdk {

// Makes the hosts of the services layer's pop-up windows from the template "EmptyUiPopUp" (an
// object with a UI document) and reports each opening to telemetry.
class PopUpInitializer {
public:
    // A new copy of the host template, named "UiPopUp", in the active scene; none (logged) when the
    // template is missing or there is no scene.
    static engine::GameObject* InitNewUI();

    // Adds a window of type T to a new host; nothing is shown until the caller initialises it.
    template <typename T>
    static T* ShowPopUp(std::string_view invokerName) {
        engine::GameObject* host = InitNewUI();
        if (!host) return nullptr;
        T* popUp = host->AddComponent<T>();
        const engine::TypeInfo* type = engine::TypeRegistry::Get().Of<T>();
        MetricsManager::AddEvent("OpenPopUp", type ? type->name : std::string(), invokerName);
        return popUp;
    }

    static constexpr const char* HostName = "UiPopUp";
    static constexpr const char* EmptyUIPopUp = "EmptyUiPopUp";  // the template's resource path
};

}  // namespace Brisel::Sdk
