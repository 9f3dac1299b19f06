/*
 * Carries a level's objectives from definition through progress to completion. OnCreate turns the
 * asset's records into models held in objectives; giving one puts the same shared model into
 * activeObjectives, so progress made beforehand comes along. Steps are counted on the model,
 * OnFrame copies the counts into the rows, and the last step runs the scene event, if there is
 * one. A completed objective stays in activeObjectives, which keeps it from being given twice.
 * Restoring a save also needs the asset, and the restored model replaces the defined one.
 */
#include "Core/Base/UI/Objective/ObjectiveManager.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {
// A cheap test: it wants one of each brace in either order, so "}{" passes and FormatProgress then
// hands it back unchanged.
bool HasBraces(const std::string& text) {
    return text.find('{') != std::string::npos && text.find('}') != std::string::npos;
}
}  // namespace

std::string ObjectiveManager::FormatProgress(const std::string& text, int completion, int toComplete) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // With 2 and 5, "{0}/{1}" becomes "2/5"; anything else in braces, such as "{2}", is copied
        // as it stands. The bound on i + 2 keeps a brace near the end from reading past the text.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && (text[i + 1] == '0' || text[i + 1] == '1')) {
            out += std::to_string(text[i + 1] == '0' ? completion : toComplete);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ObjectiveManager::ProgressText(const ObjectiveModel& model) {
    // A player never reads the placeholders: every text shown of an objective carries its count.
    if (!HasBraces(model.objectiveText)) return model.objectiveText;
    return FormatProgress(model.objectiveText, model.completion, model.toComplete);
}

void ObjectiveManager::OnCreate() {
    TextsSource::Subscribe(*this, [this] {
        multipleObjectivesText = TextsSource::GetText("Objective.Multiple", "You have new objectives, press [Inventory] to check it.");
        preCompleteText = TextsSource::GetText("Objective.PreComplete", "Objective Pre-Completed");
        updateText = TextsSource::GetText("Objective.Updated", "Objective Updated");
    });

    if (!SceneObjectives) {
        engine::LogError("ObjectiveManager", "Please assign the objectives asset first!");
        return;
    }
    for (const Objective& record : SceneObjectives->Objectives)
        objectives.push_back(std::make_shared<ObjectiveModel>(record.objectiveID, record.completeCount,
                                                              record.objectiveText, FindEvent(record.eventID)));

    if (ScriptManager::HasReference()) soundEffects = ScriptManager::Reference.Get()->SoundEffects;
    objShown = true;
    created_ = true;
}

engine::Ref<ObjectiveEvent> ObjectiveManager::FindEvent(const std::string& eventID) {
    // Collected once and kept; if the search finds none, the cache stays empty and the next call
    // searches again.
    if (objectiveEventsCache.empty())
        for (ObjectiveEvent* e : engine::Runtime::Get().FindObjectsOfType<ObjectiveEvent>(false))
            objectiveEventsCache.emplace_back(e);
    // Whether an event is active is asked at each look-up, not when it was cached. The first match
    // wins; no match gives an empty ref, which Complete tolerates.
    for (const auto& e : objectiveEventsCache)
        if (ObjectiveEvent* event = e.Get(); event && event->isActiveAndEnabled() && event->EventID == eventID) return e;
    return {};
}

void ObjectiveManager::OnFrame() {
    engine::GameObject* list = ObjectivesUI.Get();
    // Completed objectives remain in activeObjectives, so their mere presence must not keep the
    // list open.
    bool anyOpen = std::any_of(activeObjectives.begin(), activeObjectives.end(),
                               [](const auto& m) { return !m->isCompleted; });
    bool show = objShown && anyOpen;
    if (list && list->activeSelf() != show) list->SetActive(show);
    if (!show) return;
    // Written each frame while the list shows, so code that changes completion need not touch the
    // row; rows without placeholders keep the text SpawnRow gave them.
    for (const auto& model : activeObjectives)
        if (engine::GameObject* row = model->objective.Get(); row && HasBraces(model->objectiveText))
            SetRowText(row, FormatProgress(model->objectiveText, model->completion, model->toComplete));
}

void ObjectiveManager::SetRowText(engine::GameObject* row, const std::string& text) {
    if (!row) return;
    if (auto* label = row->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

std::shared_ptr<ObjectiveModel> ObjectiveManager::FindDefined(int ID) const {
    for (const auto& model : objectives)
        if (model->identifier == ID) return model;
    return nullptr;
}

bool ObjectiveManager::ContainsObjective(int ID) const {
    return std::any_of(activeObjectives.begin(), activeObjectives.end(), [ID](const auto& m) { return m->identifier == ID; });
}

// Looks only at given objectives: one finished by PreCompleteObjective before it was given yields
// false.
bool ObjectiveManager::CheckObjective(int ID) const {
    return std::any_of(activeObjectives.begin(), activeObjectives.end(),
                       [ID](const auto& m) { return m->identifier == ID && m->isCompleted; });
}

std::vector<int> ObjectiveManager::ReturnNonExistObjectives(const std::vector<int>& Objectives) const {
    std::vector<int> out;
    // With 1 active, asking for 1, 2, 2, 3 gives 2, 3: repeats are dropped and the order of the
    // request is kept.
    for (int id : Objectives)
        if (!ContainsObjective(id) && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    return out;
}

void ObjectiveManager::SpawnRow(ObjectiveModel& model) {
    engine::GameObject* prefab = ObjectivePrefab.Get();
    engine::GameObject* list = ObjectivesUI.Get();
    if (!prefab || !list) {
        engine::LogError("ObjectiveManager", "The objectives list or its row template is not assigned.");
        return;
    }
    engine::GameObject* row = engine::Instantiate(*prefab, list);
    if (!row) return;  // refused and logged: the list lies inside its own row template
    row->SetActive(true);
    // Filled in at once, so the row does not wait for the next OnFrame to show its count.
    SetRowText(row, ProgressText(model));
    model.objective = row;
}

void ObjectiveManager::AddObjective(int objectiveID, float time, bool sound) {
    // A second copy of an active objective would double its row and its steps.
    if (CheckObjective(objectiveID) || ContainsObjective(objectiveID)) return;
    std::shared_ptr<ObjectiveModel> model = FindDefined(objectiveID);
    // An unknown identifier or an objective already pre-completed is passed over silently. Earlier
    // steps count: with 2 of 5 done the row starts at 2.
    if (!model || model->isCompleted) return;

    // This can end without a row; the objective becomes active all the same and can still be
    // completed.
    SpawnRow(*model);
    activeObjectives.push_back(model);
    PushObjectiveText(ProgressText(*model), time, isUppercased);
    if (sound) PlaySound(newObjective);
}

void ObjectiveManager::AddObjectives(const std::vector<int>& objectivesID, float time, bool sound) {
    if (objectivesID.empty()) return;
    int added = 0;
    std::string notice;
    for (int id : objectivesID) {
        // activeObjectives grows inside this loop, so a repeated identifier is caught here: 3, 3
        // adds one objective.
        if (CheckObjective(id) || ContainsObjective(id)) continue;
        // By identifier, like every other look-up: identifiers need not follow the authored order.
        std::shared_ptr<ObjectiveModel> model = FindDefined(id);
        if (!model || model->isCompleted) continue;
        SpawnRow(*model);
        activeObjectives.push_back(model);
        ++added;
        notice = ProgressText(*model);
    }
    if (added == 0) return;
    // One notice serves the whole batch: a single addition shows its own text, several show the
    // general one.
    if (added > 1)
        notice = Kestrane::Utility::Utilities::GetStringWithInput(multipleObjectivesText, '[', ']', '[', ']');
    PushObjectiveText(notice, time, isUppercased);
    if (sound) PlaySound(newObjective);
}

void ObjectiveManager::Complete(ObjectiveModel& model) {
    // Set before the event runs, so a listener that completes the same objective again finds it
    // done and does not set the event off twice.
    model.isCompleted = true;
    if (ObjectiveEvent* event = model.objEvent.Get()) event->CompleteEvent.Invoke();
}

void ObjectiveManager::CompleteObjective(int ID, bool sound) {
    // A copy: the event run on completion may add objectives.
    std::vector<std::shared_ptr<ObjectiveModel>> active = activeObjectives;
    for (const auto& model : active) {
        if (model->identifier != ID || model->isCompleted) continue;
        // From zero, a toComplete of 3 means two calls only count and the third goes on; 1 or less
        // finishes on the first call.
        if (++model->completion < model->toComplete) continue;
        Complete(*model);
        if (engine::GameObject* row = model->objective.Get()) engine::Destroy(row);
        // Only the row goes; the model stays listed and so blocks giving the objective again.
        model->objective.Reset();
        PushObjectiveText(updateText, CompleteTime, false);
        if (sound) PlaySound(completeObjective);
    }
}

void ObjectiveManager::PreCompleteObjective(int ID) {
    // Walks the defined objectives, so steps count before the objective is given. The copy keeps
    // the loop valid should the event alter the list.
    std::vector<std::shared_ptr<ObjectiveModel>> defined = objectives;
    for (const auto& model : defined) {
        if (model->identifier != ID || model->isCompleted) continue;
        // Set from the first step on, even when more are needed; AddObjectiveModel carries it
        // through a restore.
        model->isTouched = true;
        if (++model->completion < model->toComplete) continue;
        Complete(*model);
        // The switch covers the sound as well; completion and its event have happened by now
        // regardless.
        if (allowPreCompleteText) {
            PushObjectiveText(preCompleteText, CompleteTime, false);
            PlaySound(completeObjective);
        }
    }
}

void ObjectiveManager::AddObjectiveModel(const ObjectiveModel& saved) {
    if (!SceneObjectives) return;
    const Objective* record = nullptr;
    for (const Objective& r : SceneObjectives->Objectives)
        if (r.objectiveID == saved.identifier) {
            record = &r;
            break;
        }
    // A saved objective the asset does not know is dropped: text, required count and event come
    // from the record, only the progress from the save.
    if (!record) return;
    if (ContainsObjective(saved.identifier)) return;

    auto model = std::make_shared<ObjectiveModel>(saved.identifier, record->completeCount, saved.isCompleted,
                                                  FindEvent(record->eventID));
    model->objectiveText = record->objectiveText;
    model->completion = saved.completion;
    model->isTouched = saved.isTouched;
    // The restored state replaces the defined one and a completed objective stays listed (without a
    // row), so a later trigger cannot give it again and the next save writes it again.
    for (auto& defined : objectives)
        if (defined->identifier == model->identifier) defined = model;
    if (!model->isCompleted) SpawnRow(*model);
    activeObjectives.push_back(model);
}

void ObjectiveManager::ShowObjectives(bool show) {
    // Acts at once, but OnFrame has the last word: with no open objective it hides the list again
    // on its next run.
    objShown = show;
    if (engine::GameObject* list = ObjectivesUI.Get()) list->SetActive(show);
}

void ObjectiveManager::PushObjectiveText(const std::string& text, float time, bool upper) {
    engine::GameObject* prefab = PushObjectivePrefab.Get();
    engine::GameObject* parent = PushObjectivesUI.Get();
    if (!prefab || !parent) {
        engine::LogError("ObjectiveManager", "The objective notice template or its parent is not assigned.");
        return;
    }
    engine::GameObject* notice = engine::Instantiate(*prefab, parent);
    if (!notice) return;  // refused and logged: the parent lies inside the template
    notice->SetActive(true);
    if (auto* notification = notice->GetComponent<UI::Notification>()) {
        notification->SetMessage(text, time, nullptr, upper);
    } else {
        engine::LogError("ObjectiveManager", "The objective notice template has no Notification.");
        // Without a Notification nothing here can fill the notice, so the new instance is removed
        // again.
        engine::Destroy(notice);
    }
}

void ObjectiveManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    // Looked up again here, since OnCreate finds no source if ScriptManager is not there yet.
    if (!soundEffects && ScriptManager::HasReference()) soundEffects = ScriptManager::Reference.Get()->SoundEffects;
    if (engine::AudioSource* source = soundEffects.Get()) source->PlayOneShot(clip, volume);
}

// Registers what is set up from outside; the model lists, filled at run time by OnCreate and the
// add methods, are left out.
void ObjectiveManager::Reflect(engine::TypeBuilder<ObjectiveManager>& type) {
    type.Field("SceneObjectives", &ObjectiveManager::SceneObjectives);
    type.Field("ObjectivesUI", &ObjectiveManager::ObjectivesUI);
    type.Field("ObjectivePrefab", &ObjectiveManager::ObjectivePrefab);
    type.Field("PushObjectivesUI", &ObjectiveManager::PushObjectivesUI);
    type.Field("PushObjectivePrefab", &ObjectiveManager::PushObjectivePrefab);
    type.Field("CompleteTime", &ObjectiveManager::CompleteTime);
    type.Field("isUppercased", &ObjectiveManager::isUppercased);
    type.Field("allowPreCompleteText", &ObjectiveManager::allowPreCompleteText);
    type.Field("newObjective", &ObjectiveManager::newObjective);
    type.Field("completeObjective", &ObjectiveManager::completeObjective);
    type.Field("volume", &ObjectiveManager::volume).Range(0, 1);
}

}  // namespace Vorlun::Systems
