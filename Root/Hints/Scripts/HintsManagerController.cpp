/*
 * Turns the current task targets into on-screen markers for the active scene. SetCurrentTargets
 * compares the incoming ids with the stored ones and, on a change, stores the new list and has
 * RecreateHints close the old markers and split the targets by scene. Targets in this scene go to
 * CreateLabelMarkers, the others to CreateDoorMarkers, which uses GetNextScene and the transition
 * graph to pick a door. Both ask the HintsManagerUIController factory for the marker and pass the
 * result to Keep, so the next rebuild can close it.
 */
#include "Root/Hints/Scripts/HintsManagerController.h"

#include "Root/Doors/Scripts/EnterDoorController.h"
#include "Root/Hints/Scripts/HintTargetController.h"
#include "Root/Hints/Scripts/HintTargetLabel.h"
#include "Root/Hints/Scripts/HintsManagerUIController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"

#include <algorithm>

namespace Root::Hints::Scripts {

namespace {

using Models::HintTarget;

constexpr const char* Tag = "HintsManagerController";

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool HasTransition(const std::string& from, const std::string& to) {
    const std::vector<SceneTransition>& graph = HintsManagerController::SceneTransitions();
    return std::any_of(graph.begin(), graph.end(),
                       [&](const SceneTransition& t) { return t.SceneFrom == from && t.SceneTo == to; });
}

// The ids of the targets, quoted and joined, for scene-data errors.
std::string Ids(const std::vector<const HintTarget*>& targets) {
    std::string out;
    for (const HintTarget* t : targets) {
        if (!out.empty()) out += ", ";
        out += "\"" + t->HintTargetId + "\"";
    }
    return out;
}

}  // namespace

const std::vector<SceneTransition>& HintsManagerController::SceneTransitions() {
    static const std::vector<SceneTransition> graph{
        {"ShipScene", "StreetScene"},
        {"StreetScene", "ShipScene"},
        {"OfficeScene", "StreetScene"},
        {"StreetScene", "OfficeScene"},
    };
    return graph;
}

const std::map<std::string, std::string>& HintsManagerController::SceneNames() {
    static const std::map<std::string, std::string> names{
        {"ShipScene", "Ship Entrance"},
        {"StreetScene", "Exit"},
        {"OfficeScene", "Main Entrance"},
    };
    return names;
}

void HintsManagerController::SetCurrentTargets(std::vector<HintTarget> targets) {
    // Called once a second with fresh records: only a change of ids is worth a rebuild.
    if (targets.size() == _currentTargets.size()) {
        if (targets.empty()) return;
        // Order does not matter here: with a, b stored, an incoming b, a leaves the markers alone.
        const bool same = std::all_of(targets.begin(), targets.end(), [&](const HintTarget& next) {
            return std::any_of(_currentTargets.begin(), _currentTargets.end(),
                               [&](const HintTarget& current) { return current.HintTargetId == next.HintTargetId; });
        });
        if (same) return;
    }
    // The list is stored before the rebuild because RecreateHints reads it, and because a marker
    // that could not be made is then logged again only after the ids change, not once a second.
    _currentTargets = std::move(targets);
    RecreateHints();
}

// Tries a direct edge first, then the first neighbour in graph order that has an edge to the
// target. From ShipScene to OfficeScene there is no direct edge, but ShipScene leads to
// StreetScene and that to OfficeScene, so the answer is StreetScene. Passing the same scene twice
// can yield a neighbour rather than none; the door code only passes targets from other scenes.
std::optional<std::string> HintsManagerController::GetNextScene(const std::string& currentScene,
                                                                const std::string& targetScene) {
    if (HasTransition(currentScene, targetScene)) return targetScene;
    for (const SceneTransition& t : SceneTransitions())
        if (t.SceneFrom == currentScene && HasTransition(t.SceneTo, targetScene)) return t.SceneTo;
    return std::nullopt;
}

void HintsManagerController::RecreateHints() {
    // A marker may already be gone, so each reference is resolved before Close; the list is
    // cleared even when no new targets follow.
    for (const engine::Ref<HintTargetController>& ref : _currentCreatedControllers)
        if (HintTargetController* marker = ref.Get()) marker->Close();
    _currentCreatedControllers.clear();
    if (_currentTargets.empty()) return;

    const engine::Scene* active = engine::Runtime::Get().activeScene();
    const std::string scene = active ? active->name() : std::string();
    std::vector<const HintTarget*> here;
    std::vector<const HintTarget*> elsewhere;
    // The two lists hold pointers into _currentTargets, so that vector must not change until both
    // Create calls are done.
    for (const HintTarget& target : _currentTargets) (target.Scene == scene ? here : elsewhere).push_back(&target);

    HintsManagerUIController* factory = hintsManagerUIController.Get();
    if (!factory) {
        engine::LogError(Tag, scene + ": no hintsManagerUIController on " + gameObject().Path() + "; no marker for " +
                                  Ids(here.empty() ? elsewhere : here) + " is made.");
        return;
    }
    if (!here.empty()) CreateLabelMarkers(scene, here, *factory);
    if (!elsewhere.empty()) CreateDoorMarkers(scene, elsewhere, *factory);
}

void HintsManagerController::CreateLabelMarkers(const std::string& scene, const std::vector<const HintTarget*>& targets,
                                                HintsManagerUIController& factory) {
    std::vector<HintTargetLabel*> labels;
    if (const engine::Scene* active = engine::Runtime::Get().activeScene())
        labels = active->FindObjectsOfType<HintTargetLabel>(true);
    std::vector<std::string> seen;
    for (const HintTarget* target : targets) {
        // Two tasks may share one id: the first gives the marker its text and the rest are
        // skipped. The id is noted before the lookup, so a missing label is also reported once per
        // rebuild.
        if (Contains(seen, target->HintTargetId)) continue;
        seen.push_back(target->HintTargetId);
        auto label = std::find_if(labels.begin(), labels.end(),
                                  [&](const HintTargetLabel* l) { return l->id == target->HintTargetId; });
        if (label == labels.end()) {
            // Scene data promised a label for every task that points here; the other markers still go up.
            engine::LogError(Tag, scene + ": no HintTargetLabel with the id \"" + target->HintTargetId +
                                      "\"; the marker \"" + target->Text + "\" is not made.");
            continue;
        }
        Keep(factory.CreateHintTarget(target->Text, (*label)->Followed()));
    }
}

// Reduces the targets to distinct scenes and those to distinct next steps, so one door never gets
// two markers in a rebuild. From ShipScene, targets in StreetScene and OfficeScene both route
// through StreetScene, which gives a single marker reading "Exit".
void HintsManagerController::CreateDoorMarkers(const std::string& scene, const std::vector<const HintTarget*>& targets,
                                               HintsManagerUIController& factory) {
    std::vector<std::string> targetScenes;
    for (const HintTarget* target : targets)
        if (!Contains(targetScenes, target->Scene)) targetScenes.push_back(target->Scene);
    std::vector<std::string> nextScenes;
    for (const std::string& targetScene : targetScenes) {
        // A scene outside the graph (the launch scene) simply has no route: no marker, no error.
        std::optional<std::string> next = GetNextScene(scene, targetScene);
        if (next && !next->empty() && !Contains(nextScenes, *next)) nextScenes.push_back(*next);
    }
    if (nextScenes.empty()) return;

    std::vector<EnterDoorController*> doors;
    if (const engine::Scene* active = engine::Runtime::Get().activeScene())
        doors = active->FindObjectsOfType<EnterDoorController>(false);
    for (const std::string& next : nextScenes) {
        // Of several doors to the same scene the lowest enterNumber wins, and on a tie the one
        // found first: numbers 2, 1, 1 pick the second door.
        EnterDoorController* best = nullptr;
        for (EnterDoorController* door : doors)
            if (door->nextSceneName == next && (!best || door->enterNumber < best->enterNumber)) best = door;
        if (!best) {
            // The route is worked out again per target to list those that needed this door; a
            // target without a route compares unequal to next and stays out.
            std::vector<const HintTarget*> routed;
            for (const HintTarget* target : targets)
                if (GetNextScene(scene, target->Scene) == next) routed.push_back(target);
            engine::LogError(Tag, scene + ": no active EnterDoorController leads to " + next + "; no door marker for " +
                                      Ids(routed) + " is made.");
            continue;
        }
        engine::GameObject* point = best->hintDoorTransform.Get();
        if (!point)
            engine::LogError(Tag, scene + ": the door " + best->gameObject().Path() + " to " + next +
                                      " has no hintDoorTransform; its marker stays where it is made.");
        const auto name = SceneNames().find(next);
        Keep(factory.CreateHintTarget(name != SceneNames().end() ? name->second : next, point));
    }
}

// The factory returns null when it could not make a marker; those are dropped here so the callers
// need no check.
void HintsManagerController::Keep(HintTargetController* marker) {
    if (marker) _currentCreatedControllers.emplace_back(marker);
}

void HintsManagerController::Reflect(engine::TypeBuilder<HintsManagerController>& type) {
    type.Field("hintsManagerUIController", &HintsManagerController::hintsManagerUIController);
}

}  // namespace Root::Hints::Scripts
