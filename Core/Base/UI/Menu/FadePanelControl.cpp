/*
 * Plays one of two named clips on the Animation that sits on the fade image's object. OnCreate
 * looks the player up once and keeps it in anim, which the fades and isFading use from then on. If
 * the image or its Animation is absent, the error is logged there, later fades do nothing and
 * isFading answers false.
 */
#include "Core/Base/UI/Menu/FadePanelControl.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Image.h"

namespace Vorlun::UI {

void FadePanelControl::OnCreate() {
    engine::Image* image = fadePanel.Get();
    engine::Animation* found = image ? image->gameObject().GetComponent<engine::Animation>() : nullptr;
    if (found) anim = found;
    else engine::LogError("FadePanelControl", "Animation component does not exist!");
}

void FadePanelControl::PlayAt(const std::string& clip) {
    engine::Animation* player = anim.Get();
    if (!player) return;  // reported when created
    // Speed is read at each play, so a changed value counts from the next fade on.
    if (engine::AnimationState* state = player->GetState(clip)) state->speed = speed;
    player->Play(clip);
}

void FadePanelControl::FadeInPanel() { PlayAt(FadeIn); }

void FadePanelControl::FadeOutPanel() { PlayAt(FadeOut); }

bool FadePanelControl::isFading() const {
    engine::Animation* player = anim.Get();
    // True while any clip of this player runs, not just the two fades.
    return player && player->isPlaying();
}

void FadePanelControl::Reflect(engine::TypeBuilder<FadePanelControl>& type) {
    type.Field("fadePanel", &FadePanelControl::fadePanel);
    type.Field("FadeIn", &FadePanelControl::FadeIn);
    type.Field("FadeOut", &FadePanelControl::FadeOut);
    type.Field("speed", &FadePanelControl::speed);
    type.Method("FadeInPanel", &FadePanelControl::FadeInPanel);
    type.Method("FadeOutPanel", &FadePanelControl::FadeOutPanel);
}

}  // namespace Vorlun::UI
