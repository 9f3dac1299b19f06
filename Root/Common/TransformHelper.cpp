/*
 * Climbs the parent chain from a transform's object and returns the first tagged ancestor, or null
 * once the chain runs out.
 */
#include "Root/Common/TransformHelper.h"

#include "Engine/Core/GameObject.h"

namespace Root::Common::Helpers {

engine::Transform* TransformHelper::GetParentWithTag(std::string_view neededTag, const engine::Transform& childTransform) {
    for (engine::GameObject* o = childTransform.gameObject().parent(); o; o = o->parent())
        if (o->CompareTag(neededTag)) return &o->transform();
    return nullptr;
}

}  // namespace Root::Common::Helpers
