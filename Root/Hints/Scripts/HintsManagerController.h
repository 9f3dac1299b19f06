#pragma once

#include "Root/Hints/Scripts/Models/HintTarget.h"
#include "Root/Hints/Scripts/SceneTransition.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Root::Hints::Scripts {

class HintTargetController;
class HintsManagerUIController;

// The scene's markers for the current tasks: over a target's label when it lies in this scene,
// else over the door that leads one scene closer to it.
class HintsManagerController : public engine::Component {
public:
    // The graph of walkable scenes, in search order; fixed.
    static const std::vector<SceneTransition>& SceneTransitions();
    // The marker text over a door, by the scene behind it.
    static const std::map<std::string, std::string>& SceneNames();

    // Rebuilds the markers only when the targets' ids changed.
    void SetCurrentTargets(std::vector<Models::HintTarget> targets);
    // The scene one step closer to targetScene; none when no route of at most two steps exists.
    static std::optional<std::string> GetNextScene(const std::string& currentScene, const std::string& targetScene);

    static void Reflect(engine::TypeBuilder<HintsManagerController>& type);

    engine::Ref<HintsManagerUIController> hintsManagerUIController;

    std::vector<Models::HintTarget> _currentTargets;
    std::vector<engine::Ref<HintTargetController>> _currentCreatedControllers;

private:
    void RecreateHints();
    void CreateLabelMarkers(const std::string& scene, const std::vector<const Models::HintTarget*>& targets,
                            HintsManagerUIController& factory);
    void CreateDoorMarkers(const std::string& scene, const std::vector<const Models::HintTarget*>& targets,
                           HintsManagerUIController& factory);
    void Keep(HintTargetController* marker);
};

}  // namespace Root::Hints::Scripts
