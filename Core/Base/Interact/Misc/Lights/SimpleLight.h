#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class Animation;
class Light;
class MeshRenderer;
}  // namespace engine

namespace Vorlun::Systems {

class Electricity;
class InteractiveLight;

// A passive light: always on, following a wall switch, or flickering, optionally on a power
// source. Its renderer's emission mirrors the light every frame.
class SimpleLight : public engine::Component {
public:
    // Stored as an int: only append.
    enum class LightType { Static = 0, SwitchControlled = 1, Flickering = 2 };

    LightType lightType = LightType::Static;
    engine::Ref<engine::Light> lightObj;
    engine::Ref<engine::MeshRenderer> meshRenderer;  // default: the object's own
    engine::Ref<engine::Animation> anim;             // the flicker, found when created
    engine::Ref<Electricity> electricity;
    engine::Ref<InteractiveLight> interactiveLight;

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<SimpleLight>& type);

private:
    bool PowerOn() const;
};

}  // namespace Vorlun::Systems
