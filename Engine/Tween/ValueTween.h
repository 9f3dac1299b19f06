#pragma once

#include "Engine/Math/Vector.h"
#include "Engine/Tween/Tween.h"

#include <functional>
#include <utility>

namespace engine {

// Tweens a float or a vector between two values through a setter. Without an explicit start the
// getter reads it when the delay has passed.
template <typename T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(T from, T to, float duration, Setter setter)
        : Tween(duration), from_(from), to_(to), setter_(std::move(setter)) {}
    ValueTween(Getter getter, Setter setter, T to, float duration)
        : Tween(duration), to_(to), getter_(std::move(getter)), setter_(std::move(setter)) {}

    T startValue() const { return from_; }
    T endValue() const { return to_; }

protected:
    void Begin() override {
        if (getter_) from_ = getter_();
        if (IsRelative()) to_ = from_ + to_;
    }
    void Apply(int loop, float eased) override {
        if (!setter_) return;
        // a(1 − t) + bt lands exactly on both ends.
        T value = from_ * (1.0f - eased) + to_ * eased;
        if (loopType() == LoopType::Incremental && loop > 0) value = value + (to_ - from_) * static_cast<float>(loop);
        setter_(value);
    }

private:
    T from_{};
    T to_{};
    Getter getter_;
    Setter setter_;
};

using FloatTween = ValueTween<float>;
using Vector3Tween = ValueTween<Vector3>;

}  // namespace engine
