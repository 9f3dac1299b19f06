/*
 * Selects the horizontal axis by passing false to LinearLayoutGroup, which does the arranging and
 * holds the settings.
 */
#pragma once

#include "Engine/UI/LayoutGroup.h"

namespace engine {

// Children left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& type) { type.Base<LinearLayoutGroup>(); }
};

}  // namespace engine
