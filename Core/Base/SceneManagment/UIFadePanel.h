#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class Image;
}
namespace Kestrane::Helpers {
class Fader;
}

// Full-screen fade around scene changes and cutscenes, on real time. Kept in the global
// namespace: the save game and the game manager name it so.
class UIFadePanel : public engine::Component {
public:
    engine::Ref<engine::Image> FadeImage;
    float FadeInSpeed = 3;   // alpha per unscaled second, toward a fade's end value
    float FadeOutSpeed = 3;  // alpha per unscaled second, the signalled return of FadeIn(true)
    // Fade out when the scene starts.
    bool startFadeOut = false;
    engine::Ref<Kestrane::Helpers::Fader> fader;

    // Blocks the UI under it and fades to opaque; with `signalFadeOut` it fades back to where it
    // began once FadeOutManually is called, else it stays opaque.
    void FadeIn(bool signalFadeOut);
    // Lets touches through and fades to clear, then hides the image's object.
    void FadeOut();
    // Lets touches through and signals a FadeIn(true) to fade back.
    void FadeOutManually();
    bool IsFadedIn() const;
    bool IsFadedOut() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<UIFadePanel>& type);

private:
    // The fader of the image's object (the panel's own without an image), subscribed once.
    Kestrane::Helpers::Fader* EnsureFader();
    engine::GameObject* FadedObject();
    float CurrentAlpha() const;

    engine::Ref<Kestrane::Helpers::Fader> subscribed_;
};
