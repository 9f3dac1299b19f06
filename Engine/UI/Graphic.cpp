/*
 * Runs the tint behind a graphic's colour and its timed fades. CrossFadeColor either applies the
 * target at once or records start, end and duration and adds a handle to a list shared by all
 * graphics. AdvanceCrossFades steps that list with the frame's two delta times, then drops entries
 * that finished or died. The fading flag decides whether an entry still counts, so SetTint and
 * OnDestroy stop a fade just by clearing it.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Material.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Graphics with a running fade; handles, since a graphic may die mid-fade.
std::vector<Ref<Graphic>>& Fading() {
    static std::vector<Ref<Graphic>> list;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterResetHook([] { list.clear(); });
    }
    return list;
}
}  // namespace

void Graphic::SetTint(Color tint) {
    tint_ = tint;
    fading_ = false;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    // Channels left out keep the current tint as their end value: from (1, 1, 1, 1),
    // CrossFadeAlpha to 0 ends at (1, 1, 1, 0).
    Color to = tint_;
    if (useRGB) to.r = target.r, to.g = target.g, to.b = target.b;
    if (useAlpha) to.a = target.a;
    if (duration <= 0) {
        SetTint(to);
        return;
    }
    // Starts from the tint as it stands, so replacing a half-finished fade causes no jump.
    fadeFrom_ = tint_;
    fadeTo_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeUnscaled_ = ignoreTimeScale;
    if (!fading_) Fading().push_back(Ref<Graphic>(this));
    fading_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(0, 0, 0, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::Advance(float scaledDelta, float unscaledDelta) {
    fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
    // A 2 second fade with 0.5 elapsed gives 0.25. Durations of 0 or less were applied at once, so
    // none divides by zero here.
    float t = std::min(1.0f, fadeElapsed_ / fadeDuration_);
    tint_ = Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) {
        tint_ = fadeTo_;
        fading_ = false;
    }
}

void Graphic::AdvanceCrossFades() {
    auto& list = Fading();
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Index loop: a fade started from here would append to the list.
    for (size_t i = 0; i < list.size(); ++i)
        if (Graphic* g = list[i].Get(); g && g->fading_) g->Advance(scaled, unscaled);
    // Removal waits until the index loop is done, since erasing inside it would shift entries and
    // skip some.
    std::erase_if(list, [](const Ref<Graphic>& r) {
        Graphic* g = r.Get();
        return !g || !g->fading_;
    });
}

void Graphic::OnDestroy() { fading_ = false; }

Color Graphic::shownColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::CombinedAlpha(gameObject());
    return c;
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

std::vector<Graphic*> Graphic::ActiveGraphicsUnder(const GameObject& root, bool includeRoot) {
    std::vector<Graphic*> out;
    root.VisitSubtree(false, [&](const GameObject& o) {
        if (&o == &root && !includeRoot) return true;
        for (Graphic* g : o.GetComponents<Graphic>())
            if (g->enabled()) out.push_back(g);
        return true;
    });
    return out;
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
    type.Field("material", &Graphic::material);
}

}  // namespace engine
