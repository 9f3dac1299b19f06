#include "Engine/Tween/ShakeTween.h"

#include "Engine/Core/Transform.h"

// Placeholder until the shake lands: the pose stays where it is.
namespace engine {

ShakeTween::ShakeTween(Transform& transform, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut, ShakeRandomness randomnessMode, bool local)
    : Tween(duration),
      transform_(transform),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(randomness),
      fadeOut_(fadeOut),
      randomnessMode_(randomnessMode),
      local_(local) {
    SetTarget(transform.gameObject());
}

void ShakeTween::Begin() {}
void ShakeTween::Apply(int /*loop*/, float /*eased*/) {}
void ShakeTween::Ended() {}

}  // namespace engine
