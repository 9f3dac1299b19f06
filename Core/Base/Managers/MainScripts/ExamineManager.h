#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Player {

// Examine mode; the game manager enables and disables it around the inventory.
class ExamineManager : public engine::Component {
public:
    bool isExamining = false;  // an object is examined

    static void Reflect(engine::TypeBuilder<ExamineManager>& /*type*/) {}
};

}  // namespace Vorlun::Player
