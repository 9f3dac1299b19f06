/*
 * Shared base for the trigger tests: a new scene per test with a tagged player, its collider and a
 * probe that counts event calls. Tests add components to volumes, pass `body` to their trigger
 * methods, and read the outcome from the probe, the animation or the recorded audio calls. Derived
 * fixtures must run this SetUp first, because the helpers and their own setup use the objects it
 * creates.
 */
#pragma once

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/UI/PersistentCall.h"
#include "Engine/UI/UIEvent.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testtrig {

// Counts the editor-event calls it receives.
class EventProbe : public engine::Component {
public:
    int fired = 0;
    int back = 0;
    void Fire() { ++fired; }
    void Back() { ++back; }
    // Registers the methods under the names that Bind passes as text; a bound name has to be one
    // of these two.
    static void Reflect(engine::TypeBuilder<EventProbe>& type) {
        type.Method("Fire", &EventProbe::Fire);
        type.Method("Back", &EventProbe::Back);
    }
};

// A scene with a tagged player body and an event probe; volumes are trigger boxes.
class TriggerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry may already hold the type from an earlier test in the same process, so it
        // is added just once.
        if (!engine::TypeRegistry::Get().Of<EventProbe>()) engine::TypeRegistry::Get().Add<EventProbe>("TriggerEventProbe");
        NewScene();
        player = Spawn("Player");
        player->SetTag("Player");
        body = player->AddComponent<engine::BoxCollider>();
        probe = Spawn("Probe")->AddComponent<EventProbe>();
        // The call record is global, so it is emptied here to keep counts from carrying over
        // between tests.
        engine::AudioSystem::ClearCalls();
    }

    // A trigger box at the origin.
    engine::GameObject* Volume(const std::string& name) {
        engine::GameObject* volume = Spawn(name);
        volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
        return volume;
    }

    // Adds a call as the editor would store it: target, method name and no argument. The probe
    // must exist already, so call it after the base SetUp.
    void Bind(engine::UIEvent<>& event, const std::string& method) {
        event.persistentCalls.emplace_back(engine::Ref<engine::Component>(probe), method, engine::PersistentCall::Mode::Void);
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float length = 1) {
        return engine::AudioClip::Create(name, length);
    }

    // A clip player on `object` holding one clip that plays once for `length` seconds.
    static engine::Animation* Animated(engine::GameObject& object, const std::string& clipName, float length,
                                       bool asDefault = false) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = length;
        clip->wrapMode = engine::WrapMode::Once;
        auto* animation = object.AddComponent<engine::Animation>();
        // Off, so a playing clip can only have been started by the component under test.
        animation->playAutomatically = false;
        // The default is optional; the clip is added under its name either way.
        if (asDefault) animation->clip = clip;
        animation->AddClip(clip, clipName);
        return animation;
    }

    // Counts the recorded calls for a clip other than Stop and Pause: a clip started once and then
    // stopped gives 1.
    static int Played(const std::string& clip) {
        int count = 0;
        for (const auto& call : engine::AudioSystem::calls())
            if (call.clip == clip && call.call != "Stop" && call.call != "Pause") ++count;
        return count;
    }

    engine::GameObject* player = nullptr;
    // The player's collider, handed to trigger methods as the thing that entered.
    engine::BoxCollider* body = nullptr;
    EventProbe* probe = nullptr;
};

}  // namespace testtrig
