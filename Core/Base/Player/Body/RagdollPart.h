#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"

namespace Vorlun::Player {

// One simulated piece of the avatar's ragdoll: a bone's body and the collider on the same bone.
struct RagdollPart {
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;

    static void Reflect(engine::TypeBuilder<RagdollPart>& type) {
        type.Field("collider", &RagdollPart::collider);
        type.Field("rigidbody", &RagdollPart::rigidbody);
    }
};

}  // namespace Vorlun::Player
