#pragma once

#include "Core/Interfaces/IItemEvent.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <vector>

namespace Vorlun::Systems {

class ObjectiveManager;

// Placed by levels to add, complete, or complete and add objectives.
class TriggerObjective : public engine::Component, public engine::ITriggerListener, public IItemEvent {
public:
    // Stored as an int: only append.
    enum class TriggerType { NewObjective = 0, Complete = 1, CompleteAndNew = 2 };

    TriggerType triggerType = TriggerType::NewObjective;
    int objective = 0;
    std::vector<int> objectivesID;
    float showTime = 3;
    bool preComplete = false;
    bool newWhenContains = false;
    bool isTriggered = false;  // saved with the level

    void OnTrigger();
    // The interaction message.
    void UseObject();
    void OnItemEvent() override { OnTrigger(); }

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<TriggerObjective>& type);

private:
    ObjectiveManager* Manager();
    void AddNew(ObjectiveManager& manager);

    engine::Ref<ObjectiveManager> objectiveManager_;
    bool isInteractive_ = false;
};

}  // namespace Vorlun::Systems
