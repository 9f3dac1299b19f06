/*
 * Plays a two-way or one-shot animation on a part of an examined object and carries the result
 * through a save. PlayAnimation picks the clip from isPlayed and flips that flag as the clip
 * starts; OnSave writes the flag together with the part's rotation, and OnLoad restores the two
 * only as a pair. Flag and rotation describe one state, so code that changes one has to keep the
 * other in step.
 */
#include "Core/Base/Interact/ExamineObjectAnimation.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Quaternion.h"

namespace Vorlun::Systems {

void ExamineObjectAnimation::PlayAnimation() {
    engine::Animation* animation = m_animation.Get();
    // A call while a clip still runs is dropped, so the flag cannot flip twice during one
    // movement.
    if (!animation || animation->isPlaying()) return;
    if (animModes == AnimMode::Normal) {
        if (isPlayed) {
            animation->Play(backAnimation);
            isPlayed = false;
        } else {
            animation->Play(useAnimation);
            isPlayed = true;
        }
    } else if (!isPlayed) {
        // In Once mode the flag is not cleared here, so a second call does nothing, also after a
        // load that restored isPlayed as true.
        animation->Play(useAnimation);
        isPlayed = true;
    }
}

std::optional<nlohmann::ordered_json> ExamineObjectAnimation::OnSave() {
    const engine::Vector3 angles = transform().rotation().EulerAngles();
    return nlohmann::ordered_json{{"isPlayed", isPlayed}, {"rotation", {{"x", angles.x}, {"y", angles.y}, {"z", angles.z}}}};
}

void ExamineObjectAnimation::OnLoad(const nlohmann::ordered_json& token) {
    const auto number = [](const nlohmann::ordered_json& o, const char* key) {
        return o.contains(key) && o[key].is_number();
    };
    // The order matters: each contains() runs before the lookup of its key, because operator[] on
    // a const JSON object must not be given a missing key.
    const bool valid = token.is_object() && token.contains("isPlayed") && token["isPlayed"].is_boolean() &&
                       token.contains("rotation") && token["rotation"].is_object() && number(token["rotation"], "x") &&
                       number(token["rotation"], "y") && number(token["rotation"], "z");
    if (!valid) {
        // A broken block changes nothing: a half-restored lid would not match its flag.
        engine::LogError("ExamineObjectAnimation", "The saved block of " + gameObject().name() +
                                                       " lacks \"isPlayed\" (boolean) or \"rotation\" (x, y, z numbers); it keeps its state.");
        return;
    }
    isPlayed = token["isPlayed"].get<bool>();
    const nlohmann::ordered_json& r = token["rotation"];
    transform().SetRotation(engine::Quaternion::Euler(r["x"].get<float>(), r["y"].get<float>(), r["z"].get<float>()));
}

void ExamineObjectAnimation::Reflect(engine::TypeBuilder<ExamineObjectAnimation>& type) {
    type.Field("m_animation", &ExamineObjectAnimation::m_animation);
    type.Field("animModes", &ExamineObjectAnimation::animModes);
    type.Field("isEnabled", &ExamineObjectAnimation::isEnabled);
    type.Field("useAnimation", &ExamineObjectAnimation::useAnimation);
    type.Field("backAnimation", &ExamineObjectAnimation::backAnimation);
    type.Field("isPlayed", &ExamineObjectAnimation::isPlayed);
}

}  // namespace Vorlun::Systems
