#pragma once

#include "Core/Base/DynamicObjects/DynamicObject.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

namespace engine {
class Camera;
class GameObject;
class HingeJoint;
class Slider;
struct RaycastHit;
}  // namespace engine

namespace Vorlun::Systems {
class Vorlun_GameManager;
}

namespace Vorlun::Player {

class DelayEffect;
class InteractManager;

// The dynamic-object driver on the player camera: while "Use" is held on a fixture it drives it
// every frame from the drag input (a door or lever through its hinge motor, a drawer through its
// input, a valve's spin and progress, a hold-to-use fixture's time), with the look and the arms
// sway off meanwhile. The control lock enables and disables it.
class DynamicObjectController : public engine::Component {
public:
    // ---- Authored
    int InteractLayer = 0;        // the layer that marks fixtures
    float MaxHoldDistance = 0;    // metres from the camera to the fixture's origin at which a hold ends
    float doorMoveSpeed = 0;      // hinge-motor gain of doors
    float leverMoveSpeed = 0;     // ... and of levers
    float drawerMoveSpeed = 0;    // gain of the drawer input
    float valveSliderSpeed = 0;   // valve progress per second
    float doorDragSmoothing = 10;
    float drawerDragSmoothing = 10;
    float levelDragSmoothing = 10;  // levers

    // ---- Run time
    bool UseKey = false;          // "Use" is held this frame
    engine::Vector2 mouseInput;   // this frame's drag input
    float mouseSmooth = 0;        // eased drag of a door or lever; 0 after a release
    engine::Ref<engine::GameObject> raycastObject;
    engine::Ref<Systems::DynamicObject> dynamicObj;
    bool isDynamic = false;
    bool firstPass = false;       // the first frame of the current press has been handled
    bool isHolding = false;
    bool isOutOfDistance = false;
    bool alrLock = false;         // the look has been given back since the last hold

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<DynamicObjectController>& type);

private:
    void ReadInput();
    // Whether the target is still there to be driven: alive, not being destroyed, active.
    bool TargetAlive() const;
    void SearchTarget();

    void FirstPass();
    void ValvePass();
    void LongPass();
    void UseDynamicObject(Systems::Type_Dynamic kind);
    void ReleaseObject();
    bool IsDynamicObject(const engine::RaycastHit& hit) const;
    // False (with the fixture's hint shown) for a locked or jammed fixture without its key.
    bool GetDynamicUseType();

    void IsDoor();
    void IsDrawer();
    void IsLever();
    void IsValve();
    void IsLong();

    // Eases `mouseSmooth` toward `input` and turns the target's hinge motor by it.
    void DriveHinge(float input, float smoothing, float moveSpeed);
    engine::HingeJoint* TargetHinge() const;
    engine::Slider* ValveSlider() const;
    void ShowSlider(float value, bool visible);
    void SetLook(bool enabled);

    engine::Ref<InteractManager> interact_;
    engine::Ref<engine::Camera> mainCamera_;
    engine::Ref<Systems::Vorlun_GameManager> gameManager_;
    engine::Ref<DelayEffect> delay_;
    bool searchReported_ = false;
};

}  // namespace Vorlun::Player
