#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Turns its object about one of its own axes on real time, so it keeps turning in the pause menu.
class Rotator : public engine::Component {
public:
    // Stored as an int: only append.
    enum class axis { X = 0, Y = 1, Z = 2 };

    axis rotateAxis = axis::X;
    float rotateSpeed = 0;  // degrees per second
    bool inverse = false;

    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<Rotator>& type);
};

}  // namespace Vorlun::Systems
