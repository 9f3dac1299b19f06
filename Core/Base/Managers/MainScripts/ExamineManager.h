#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace Vorlun::Player {

// Examine mode; the game manager enables and disables it around the inventory. Here only the
// inspection of an inventory item's copy.
class ExamineManager : public engine::Component {
public:
    // In front of the camera, metres: the world item's default examine distance.
    static constexpr float InspectDistance = 0.3f;

    bool isExamining = false;  // an object is examined
    // The frame in which examine mode last took or put back an object; the drag component grabs
    // nothing in that frame, so one press never does both.
    int64_t actedFrame = -1;
    // Raised at the end of a put-back (not when the object is taken).
    engine::Event<> OnDropObject;

    bool ActedThisFrame() const;
    // Ends the examination; the next frame step puts the object back.
    void CancelExamine();

    // Takes a fresh copy of an inventory item (it carries an InteractiveItem) into examine mode,
    // turned to the camera and then by `rotation` (degrees).
    void ExamineObject(engine::GameObject* obj, engine::Vector3 rotation);

    static void Reflect(engine::TypeBuilder<ExamineManager>& /*type*/) {}
};

}  // namespace Vorlun::Player
