#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class RectTransform;

// Base of everything a canvas draws. `color` is the authored colour; cross-fades animate a separate
// tint multiplied over it (as a renderer would), so code that sets the colour and a running fade
// never fight. Nothing draws: the shown colour is state for tests and fades.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The shader values it draws with (a blurred menu background); none draws plainly.
    std::shared_ptr<Material> material;

    // Sets the colour's alpha, keeping red, green and blue.
    void SetAlpha(float alpha) { color.a = alpha; }

    Color tint() const { return tint_; }
    void SetTint(Color tint);
    // Fades the tint to `target` over `duration` seconds (unscaled when ignoreTimeScale). A duration
    // of 0 or less applies at once. Starting a fade replaces the running one.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isCrossFading() const { return fading_; }

    // colour × tint × the alpha of the canvas groups above.
    Color shownColor() const;
    RectTransform* rectTransform() const;

    // Active and enabled graphics on `root` and under it, depth first in sibling order.
    static std::vector<Graphic*> ActiveGraphicsUnder(const GameObject& root, bool includeRoot = true);
    // Advances every running cross-fade by one frame (the UI's resumption-stage hook).
    static void AdvanceCrossFades();

    void OnDestroy() override;

    static void Reflect(TypeBuilder<Graphic>& type);

private:
    void Advance(float scaledDelta, float unscaledDelta);

    Color tint_ = Color::White();
    Color fadeFrom_, fadeTo_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fadeUnscaled_ = false;
    bool fading_ = false;
};

}  // namespace engine
