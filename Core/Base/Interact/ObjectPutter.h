#pragma once

#include "Core/Base/Managers/MainScripts/ExamineManager.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace engine {
class Collider;
}

namespace Vorlun::Systems {

// Added to an object that examine mode puts back: glides it to where it lay, then gives its
// collider and bodies back their state and removes itself.
class ObjectPutter : public engine::Component {
public:
    bool isOnPosition = false;
    bool isOnRotation = false;
    engine::Ref<engine::Collider> col;
    std::vector<Player::ExamineManager::RigidbodyExamine> rbe;

    void Put(engine::Vector3 position, engine::Quaternion rotation, float putPositionTime, float putRotationTime,
             std::vector<Player::ExamineManager::RigidbodyExamine> rbExamine);

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<ObjectPutter>& /*type*/) {}

private:
    bool putting_ = false;
    engine::Vector3 fromPosition_;
    engine::Vector3 toPosition_;
    engine::Quaternion fromRotation_;
    engine::Quaternion toRotation_;
    float positionTime_ = 0;
    float rotationTime_ = 0;
    float tPosition_ = 0;
    float tRotation_ = 0;
};

}  // namespace Vorlun::Systems
