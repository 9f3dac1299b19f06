#pragma once

#include "Engine/UI/Graphic.h"
#include "Engine/UI/Sprite.h"

#include <memory>

namespace engine {

// A sprite on the canvas, with a fill amount for bars and radial timers.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;

    // Clamped on read too: authored data may lie outside 0–1.
    float fillAmount() const;
    // Clamped to 0–1.
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<Image>& type);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
