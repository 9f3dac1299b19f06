/*
 * Turns a touch by the player, a use message or an item event into calls on the ObjectiveManager.
 * The three routes meet in OnTrigger, where triggerType picks between adding objectives,
 * completing one, or both. isTriggered is the latch: it is set once the action has been passed on
 * and is saved with the level, so a spent trigger stays spent after loading.
 */
#include "Core/Base/UI/Objective/TriggerObjective.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"

#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

void TriggerObjective::OnCreate() {
    if (ObjectiveManager::HasReference()) objectiveManager_ = ObjectiveManager::Reference.Get();
}

// Looked up once, so an InteractiveItem added later goes unnoticed. On an object that has one,
// touch and UseObject do nothing and OnItemEvent is the way in.
void TriggerObjective::OnStart() { isInteractive_ = gameObject().GetComponent<InteractiveItem>() != nullptr; }

ObjectiveManager* TriggerObjective::Manager() {
    // Covers a manager that did not exist yet when OnCreate ran.
    if (!objectiveManager_) objectiveManager_ = ObjectiveManager::Instance();
    return objectiveManager_.Get();
}

void TriggerObjective::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && !isTriggered && !isInteractive_) OnTrigger();
}

void TriggerObjective::UseObject() {
    if (!isTriggered && !isInteractive_) OnTrigger();
}

// Unlike the NewObjective case, the IDs are not filtered here; the manager refuses those already
// given.
void TriggerObjective::AddNew(ObjectiveManager& manager) {
    if (objectivesID.size() > 1) manager.AddObjectives(objectivesID, showTime, false);
    else if (objectivesID.size() == 1) manager.AddObjective(objectivesID[0], showTime, false);
}

void TriggerObjective::OnTrigger() {
    ObjectiveManager* manager = Manager();
    if (!manager) return;

    switch (triggerType) {
        case TriggerType::NewObjective: {
            // Leaves before the latch is set, so an empty list does not spend the trigger.
            if (objectivesID.empty()) return;
            if (objectivesID.size() == 1) {
                if (!manager->ContainsObjective(objectivesID[0])) manager->AddObjective(objectivesID[0], showTime, true);
            } else {
                // Only IDs the manager does not hold go on. If two of three come back they are
                // added as a group, if one comes back it is added singly, and if none does the
                // trigger is still spent.
                std::vector<int> fresh = manager->ReturnNonExistObjectives(objectivesID);
                if (fresh.size() > 1) manager->AddObjectives(fresh, showTime, true);
                else if (fresh.size() == 1) manager->AddObjective(fresh[0], showTime, true);
            }
            isTriggered = true;
            break;
        }
        case TriggerType::Complete:
            if (manager->ContainsObjective(objective)) {
                manager->CompleteObjective(objective, true);
                isTriggered = true;
            } else if (preComplete) {
                manager->PreCompleteObjective(objective);
                isTriggered = true;
            }
            break;
        case TriggerType::CompleteAndNew:
            if (manager->ContainsObjective(objective)) {
                manager->CompleteObjective(objective, true);
                isTriggered = true;
                AddNew(*manager);
            } else if (preComplete) {
                manager->PreCompleteObjective(objective);
                isTriggered = true;
                AddNew(*manager);
            } else if (!newWhenContains) {
                AddNew(*manager);
            }
            break;
    }
}

void TriggerObjective::Reflect(engine::TypeBuilder<TriggerObjective>& type) {
    type.Field("triggerType", &TriggerObjective::triggerType);
    type.Field("objective", &TriggerObjective::objective);
    type.Field("objectivesID", &TriggerObjective::objectivesID);
    type.Field("showTime", &TriggerObjective::showTime);
    type.Field("preComplete", &TriggerObjective::preComplete);
    type.Field("newWhenContains", &TriggerObjective::newWhenContains);
    type.Field("isTriggered", &TriggerObjective::isTriggered).Saveable();
    type.Method("UseObject", &TriggerObjective::UseObject);
}

}  // namespace Vorlun::Systems
