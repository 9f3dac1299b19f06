#pragma once

#include "Core/Base/UI/Objective/ObjectiveEvent.h"
#include "Core/Base/UI/Objective/ObjectiveModel.h"
#include "Core/Base/UI/Objective/ObjectivesScriptable.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlun::Systems {

// The level's objectives: the HUD list of the active ones, the notices, progress and completion.
class ObjectiveManager : public Singleton<ObjectiveManager> {
public:
    std::shared_ptr<ObjectivesScriptable> SceneObjectives;
    engine::Ref<engine::GameObject> ObjectivesUI;
    engine::Ref<engine::GameObject> ObjectivePrefab;  // a row; its first child carries the text
    engine::Ref<engine::GameObject> PushObjectivesUI;
    engine::Ref<engine::GameObject> PushObjectivePrefab;  // carries a Notification
    float CompleteTime = 3;
    bool isUppercased = false;
    bool allowPreCompleteText = true;
    std::shared_ptr<engine::AudioClip> newObjective;
    std::shared_ptr<engine::AudioClip> completeObjective;
    float volume = 0;  // the level sets it

    // Run time.
    std::vector<std::shared_ptr<ObjectiveModel>> objectives;        // one per authored record
    std::vector<std::shared_ptr<ObjectiveModel>> activeObjectives;  // given, in order; completed ones stay
    std::vector<engine::Ref<ObjectiveEvent>> objectiveEventsCache;
    std::string multipleObjectivesText = "You have new objectives, press [Inventory] to check it.";
    std::string preCompleteText = "Objective Pre-Completed";
    std::string updateText = "Objective Updated";
    engine::Ref<engine::AudioSource> soundEffects;
    bool objShown = false;

    // An objective already given (completed or not) or unknown is refused.
    void AddObjective(int objectiveID, float time, bool sound);
    void AddObjectives(const std::vector<int>& objectivesID, float time, bool sound);
    void CompleteObjective(int ID, bool sound);
    void PreCompleteObjective(int ID);
    bool ContainsObjective(int ID) const;
    bool CheckObjective(int ID) const;
    std::vector<int> ReturnNonExistObjectives(const std::vector<int>& Objectives) const;
    // Restores one saved objective (identifier, completion, completed).
    void AddObjectiveModel(const ObjectiveModel& model);
    void ShowObjectives(bool show);
    void RefreshLocalization() {}
    void PushObjectiveText(const std::string& text, float time, bool upper);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);

    // The text with {0} and {1} filled in; any other braces are left as written.
    static std::string FormatProgress(const std::string& text, int completion, int toComplete);

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<ObjectiveManager>& type);

private:
    std::shared_ptr<ObjectiveModel> FindDefined(int ID) const;
    engine::Ref<ObjectiveEvent> FindEvent(const std::string& eventID);
    // A row for the model under the list, showing its text with its progress.
    void SpawnRow(ObjectiveModel& model);
    void Complete(ObjectiveModel& model);
    static void SetRowText(engine::GameObject* row, const std::string& text);
    // The objective's text with its progress filled in.
    static std::string ProgressText(const ObjectiveModel& model);

    bool created_ = false;
};

}  // namespace Vorlun::Systems
