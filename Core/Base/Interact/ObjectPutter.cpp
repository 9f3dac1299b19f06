/*
 * Glides an object from its current pose to a given one, then restores its physics and removes
 * itself. Put records both poses and the durations, and OnFrame advances position and rotation on
 * separate timers, so one may finish before the other.
 */
#include "Core/Base/Interact/ObjectPutter.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {

// A glide of no length ends at once rather than dividing by zero.
float Advance(float t, float duration) {
    if (duration <= 0) return 1;
    // With a duration of 0.5 and a frame of 0.1 seconds, t grows by 0.2 and arrives in about five
    // frames. The cap stops the glide from overshooting.
    return std::min(1.0f, t + engine::Time::deltaTime() / duration);
}

}  // namespace

void ObjectPutter::Put(engine::Vector3 position, engine::Quaternion rotation, float putPositionTime, float putRotationTime,
                       std::vector<Player::ExamineManager::RigidbodyExamine> rbExamine) {
    col = gameObject().GetComponent<engine::Collider>();
    // Off during the glide; OnFrame enables it again on arrival.
    if (engine::Collider* collider = col.Get()) collider->SetEnabled(false);
    rbe = std::move(rbExamine);
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
    toPosition_ = position;
    toRotation_ = rotation;
    positionTime_ = putPositionTime;
    rotationTime_ = putRotationTime;
    tPosition_ = tRotation_ = 0;
    isOnPosition = isOnRotation = false;
    putting_ = true;
}

void ObjectPutter::OnFrame() {
    if (!putting_) return;
    // Tested before the steps below, so the restore runs one frame after the final pose was set.
    if (isOnPosition && isOnRotation) {
        if (engine::Collider* collider = col.Get()) collider->SetEnabled(true);
        for (const Player::ExamineManager::RigidbodyExamine& record : rbe) {
            engine::GameObject* object = record.rbObject.Get();
            // Records whose object or body no longer exists are skipped.
            if (auto* body = object ? object->GetComponent<engine::Rigidbody>() : nullptr) {
                body->isKinematic = record.rbParameters.isKinematic;
                body->useGravity = record.rbParameters.useGravity;
            }
        }
        putting_ = false;
        engine::Destroy(this);
        return;
    }
    if (!isOnPosition) {
        tPosition_ = Advance(tPosition_, positionTime_);
        transform().SetPosition(engine::Lerp(fromPosition_, toPosition_, tPosition_));
        isOnPosition = tPosition_ >= 1;
    }
    if (!isOnRotation) {
        tRotation_ = Advance(tRotation_, rotationTime_);
        transform().SetRotation(engine::Quaternion::Lerp(fromRotation_, toRotation_, tRotation_));
        isOnRotation = tRotation_ >= 1;
    }
}

}  // namespace Vorlun::Systems
