#pragma once

#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Core/Base/Interact/ExamineTypes.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Interact/ObjectPutter.h"
#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"

#include <string>

// Counts the messages examine mode sends to an item.
class ExamineMessageProbe : public engine::Component {
public:
    int examined = 0;
    int endExamined = 0;
    int used = 0;
    void OnExamine() { ++examined; }
    void OnEndExamine() { ++endExamined; }
    void UseObject() { ++used; }
    static void Reflect(engine::TypeBuilder<ExamineMessageProbe>& type) {
        type.Method("OnExamine", &ExamineMessageProbe::OnExamine);
        type.Method("OnEndExamine", &ExamineMessageProbe::OnEndExamine);
        type.Method("UseObject", &ExamineMessageProbe::UseObject);
    }
};

// The game scene with the player on its own layer, so the camera's rays start clear of the
// capsule, and examinable items two metres ahead of the camera on the interact layer.
class ExamineManagerTest : public GameManagerTest {
protected:
    using InteractiveItem = Vorlun::Systems::InteractiveItem;
    static constexpr const char* ExamineButton = "<Gamepad>/buttonNorth";
    static constexpr const char* UseButton = "<Gamepad>/buttonWest";
    static constexpr int PlayerLayer = 9;

    void SetUp() override {
        GameManagerTest::SetUp();
        RegisterExamineTypes();
        engine::TypeRegistry::Get().Add<ExamineMessageProbe>("ExamineMessageProbe");
        player->SetLayer(PlayerLayer);
        examine->OnDropObject.Subscribe([this] { ++drops; });
        Step();
    }

    // An examinable item with a box collider, ahead of the camera; `body` adds a rigid body.
    InteractiveItem* Item(const std::string& name, const std::string& title, engine::Vector3 position = {0, 0, 2},
                          bool body = false) {
        engine::GameObject* object = Spawn(name);
        object->SetLayer(examine->InteractLayer);
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        if (body) object->AddComponent<engine::Rigidbody>();
        object->AddComponent<ExamineMessageProbe>();
        auto* item = object->AddComponent<InteractiveItem>();
        item->examineType = InteractiveItem::ExamineType::Object;
        item->examineTitle = title;
        return item;
    }
    static ExamineMessageProbe& Probe(InteractiveItem* item) { return *item->gameObject().GetComponent<ExamineMessageProbe>(); }

    // A press of the examine button, held for one frame.
    void PressExamine() { Tap(ExamineButton); }

    static engine::GameObject* Named(const std::string& name) { return engine::Runtime::Get().Find(name); }

    int OneShotsOf(const std::shared_ptr<engine::AudioClip>& clip) const {
        int count = 0;
        for (engine::AudioSource* source : engine::Runtime::Get().FindObjectsOfType<engine::AudioSource>(true))
            if (source->gameObject().name() == "OneShotAudio" && source->clip == clip) ++count;
        return count;
    }
    std::string ExamineName() const { return manager->userInterface.ExamineText->text(); }

    int drops = 0;
};
