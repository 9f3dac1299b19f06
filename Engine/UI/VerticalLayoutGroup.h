/*
 * Sets LinearLayoutGroup to vertical through its constructor flag and reflects no fields of its
 * own.
 */
#pragma once

#include "Engine/UI/LayoutGroup.h"

namespace engine {

// Children top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& type) { type.Base<LinearLayoutGroup>(); }
};

}  // namespace engine
