#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <optional>
#include <string>
#include <vector>

class CutsceneManager;

namespace Vorlun::Systems {

// A volume that asks the cutscene queue for its cutscenes once, when the player walks in; the
// save game keeps that it fired.
class CutsceneTrigger : public engine::Component, public engine::ITriggerListener, public ISaveable {
public:
    engine::Ref<CutsceneManager> manager;  // taken when created
    std::vector<std::string> cutscenesQueue;
    bool isTriggered = false;

    // Bindable: ends the playing Manual cutscene.
    void SkipCutscene();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<CutsceneTrigger>& type);
};

}  // namespace Vorlun::Systems
