/*
 * Builds the door, drawer, lever and valve fixtures that the tests step through. Fixture spawns an
 * object, gives it a collider and a DynamicObject, sets kind, mode and clips, and hands both to
 * the caller's callback before switching the object on. MouseDoor goes through the same path and
 * adds a body and a hinge. Anything the set-up reads must therefore be written in the callback; a
 * later write reaches a component that is already running.
 */
#pragma once

#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"

#include <functional>
#include <string>

namespace testdyn {

using Vorlun::Systems::DynamicObject;
using Vorlun::Systems::Type_Dynamic;
using Vorlun::Systems::Type_Interact;
using Vorlun::Systems::Type_Key;
using Vorlun::Systems::Type_Use;

// Fixtures built on an inactive object, so their fields are authored before their set-up runs.
class DynamicObjectTest : public testtrig::TriggerTest {
protected:
    DynamicObject* Fixture(const std::string& name, Type_Dynamic kind, Type_Interact mode,
                           const std::function<void(engine::GameObject&, DynamicObject&)>& author = {}) {
        engine::GameObject* o = Spawn(name);
        o->SetActive(false);
        o->AddComponent<engine::BoxCollider>();
        auto* fixture = o->AddComponent<DynamicObject>();
        fixture->dynamicType = kind;
        fixture->interactType = mode;
        fixture->Open = Clip("door-open");
        fixture->Close = Clip("door-close");
        // The callback runs after the defaults, so it may replace the kind, mode or clips set
        // above.
        if (author) author(*o, *fixture);
        o->SetActive(true);
        return fixture;
    }

    // A Mouse door on a hinge about up, its body kinematic so the test alone turns it.
    DynamicObject* MouseDoor(float yaw, float lowerLimit, Type_Use use = Type_Use::Normal) {
        return Fixture("Door", Type_Dynamic::Door, Type_Interact::Mouse, [&](engine::GameObject& o, DynamicObject& d) {
            o.transform().SetEulerAngles({0, yaw, 0});
            auto* body = o.AddComponent<engine::Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
            hinge = o.AddComponent<engine::HingeJoint>();
            hinge->axis = {0, 1, 0};
            hinge->minLimit = lowerLimit;
            hinge->maxLimit = 90;
            d.useType = use;
        });
    }

    static void SetYaw(DynamicObject& d, float yaw) { d.transform().SetEulerAngles({0, yaw, 0}); }

    // Null until MouseDoor runs; each further call points it at the newest door's joint.
    engine::HingeJoint* hinge = nullptr;
};

}  // namespace testdyn
