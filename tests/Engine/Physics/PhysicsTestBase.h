/*
 * Common ground for the physics tests: a fixture that installs physics over the engine set-up, a
 * helper that spawns box colliders, and a component that writes trigger callbacks down as text for
 * a test to count afterwards.
 */
#pragma once

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ITriggerListener.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "tests/Host/TestHost.h"

#include <string>
#include <vector>

namespace physicstest {

// Records trigger reports as "Enter:Other" lines.
class TriggerLog : public engine::Component, public engine::ITriggerListener {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider& other) override { events.push_back("Enter:" + other.gameObject().name()); }
    void OnTriggerStay(engine::Collider& other) override { events.push_back("Stay:" + other.gameObject().name()); }
    void OnTriggerExit(engine::Collider& other) override { events.push_back("Exit:" + other.gameObject().name()); }
    // Compares the whole line, so objects that share a name are counted together.
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e ? 1 : 0;
        return n;
    }
};

class PhysicsTest : public testhost::EngineTest {
protected:
    // A derived fixture with its own set-up must call this one before it spawns colliders.
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::InstallPhysics();
    }
    // The size is in full edge lengths: {2, 2, 2} at z = 5 has its near face at z = 4. No
    // Rigidbody is added, so the box is static until the caller gives its object one.
    engine::BoxCollider* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                             int layer = 0, bool trigger = false) {
        engine::GameObject* o = Spawn(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        auto* b = o->AddComponent<engine::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
};

}  // namespace physicstest
