#pragma once

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Image.h"

// The street's wake-up intro during the tutorial: the player's body and both HUDs are hidden, the
// view fades in from black and an animation plays; its event gives the body and the HUDs back.
class WakeUpController : public engine::Component {
public:
    static constexpr float FadeSeconds = 1.3f;           // scaled
    static constexpr float AnimatorSeconds = 10.0f;      // scaled, until the animator is switched off

    void OnStart() override;

    // Called by an event of the wake-up animation.
    void EnableHeroBody();
    void DisableAnimator();

    static void Reflect(engine::TypeBuilder<WakeUpController>& type);

    // ---- Editor fields
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::GameObject> HeroBody;
    engine::Ref<engine::Image> FadePanel;
    engine::Ref<engine::GameObject> InGameUi;  // the mobile HUD root
    engine::Ref<engine::GameObject> RootUi;    // the game HUD root

private:
    engine::Routine Fade();
    void ReportMissing() const;
};
