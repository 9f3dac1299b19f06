/*
 * Keeps the fill amount within 0 to 1 on read and write; NaN is tested separately because
 * std::clamp would hand it back unchanged.
 */
#include "Engine/UI/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>();
    type.Field("sprite", &Image::sprite);
    type.Field("fillAmount", &Image::fillAmount_).Range(0, 1);
}

}  // namespace engine
