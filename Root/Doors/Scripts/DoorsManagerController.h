#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <vector>

namespace Root::Doors::Scripts {

// Places the arriving player at the door whose number the last exit door sent.
class DoorsManagerController : public engine::Component {
public:
    struct DoorWrapped {
        int number = 0;
        engine::Ref<engine::GameObject> position;  // where a player arriving by `number` stands

        static void Reflect(engine::TypeBuilder<DoorWrapped>& type);
    };

    // Runs before the first frame, so the player's start-up sees the arrival pose.
    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<DoorsManagerController>& type);

    engine::Ref<engine::GameObject> player;
    std::vector<DoorWrapped> levelDoors;
};

}  // namespace Root::Doors::Scripts
