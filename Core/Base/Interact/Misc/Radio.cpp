/*
 * Plays one of several channels through a single audio source, each channel keeping its own
 * playback position. ReceiveTransmission loads or pauses the current channel, ShowPower handles
 * the visible side, and UseObject joins the two with the isOn flag. ChangeChannel stores the old
 * channel's position before it picks another, then sends the tuner needle there by a routine.
 * OnLoad may run before OnStart, so it sets restored_ to stop OnStart from resetting the channel.
 */
#include "Core/Base/Interact/Misc/Radio.h"

#include "Core/Helpers/Utilities.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Systems {

namespace {
constexpr const char* kTag = "Radio";
constexpr const char* kEmissionKeyword = "_EMISSION";
constexpr const char* kEmissionColor = "_EmissionColor";
}  // namespace

// The one bounds check for lastChannel: an empty list or an index out of range gives null, and
// ReceiveTransmission then does nothing.
RadioChannel* Radio::Current() {
    if (lastChannel < 0 || lastChannel >= static_cast<int>(radioChannels.size())) return nullptr;
    return &radioChannels[static_cast<size_t>(lastChannel)];
}

void Radio::OnStart() {
    // The keyword is enabled before ShowPower first writes the emission colour to this material.
    if (engine::Renderer* body = meshRenderer.Get())
        if (auto material = body->material()) material->EnableKeyword(kEmissionKeyword);
    engine::AudioSource* source = radioAudioSource.Get();
    if (source) source->spatialBlend = 1;
    // A restore already chose the channel and tuned in; the start must not undo either.
    if (!restored_) {
        lastChannel = 0;
        if (isOn && source) source->Play();
    } else if (isOn && source && !source->isPlaying()) {
        // Restored before its object was active: the source could not start then.
        ReceiveTransmission(true);
    }
    if (isOn) {
        ShowPower(true);
    } else if (engine::Light* lamp = PowerLight.Get()) {
        // A radio that starts off only has its lamp set; going through ShowPower would also play
        // OffAnimation at the start.
        lamp->color = OffColor;
        lamp->SetEnabled(true);
    }
}

// Changes only what is seen; isOn and the sound are left to the caller.
void Radio::ShowPower(bool on) {
    const engine::Color color = on ? OnColor : OffColor;
    if (engine::Renderer* body = meshRenderer.Get())
        if (auto material = body->material()) material->SetColor(kEmissionColor, color);
    const std::string& clip = on ? OnAnimation : OffAnimation;
    if (engine::Animation* animation = m_animation.Get(); animation && !clip.empty()) animation->Play(clip);
    if (engine::Light* lamp = PowerLight.Get()) {
        lamp->color = color;
        lamp->SetEnabled(true);
    }
}

void Radio::ReceiveTransmission(bool receive) {
    engine::AudioSource* source = radioAudioSource.Get();
    RadioChannel* channel = Current();
    if (!source || !channel) return;
    if (receive) {
        // Play() on a playing source starts over at 0, so a second tune-in must stop it first.
        if (source->isPlaying()) source->Stop();
        // Clip, loop and position all belong to the channel and are set on the shared source
        // before it plays.
        source->clip = channel->channelAudio;
        source->loop = channel->loopable;
        source->SetTime(channel->playBackTime);
        source->Play();
    } else {
        // Switching off at 42 seconds stores 42 in the channel, and the next tune-in passes that
        // to SetTime and goes on from there.
        channel->playBackTime = source->time();
        source->Pause();
    }
}

void Radio::UseObject() {
    if (pushButton) engine::AudioSource::PlayClipAtPoint(pushButton, transform().position(), pushVolume);
    if (isOn) {
        ReceiveTransmission(false);
        ShowPower(false);
        // The flag flips even if there is no source or channel, so the power display still works
        // without sound.
        isOn = false;
    } else {
        ReceiveTransmission(true);
        ShowPower(true);
        isOn = true;
    }
}

// In order, the index goes up by one and wraps: with three channels, 2 is followed by 0. An index
// below 0 also leads to 0.
void Radio::ChangeChannel() {
    const int count = static_cast<int>(radioChannels.size());
    if (count == 0) return;  // nothing to tune to
    engine::AudioSource* source = radioAudioSource.Get();
    if (source && source->isPlaying()) {
        // Must come before lastChannel changes, or the position would be stored in the new
        // channel, and before Stop, while the source still has its time.
        if (RadioChannel* channel = Current()) channel->playBackTime = source->time();
        source->Stop();
    }
    // With one channel the non-repeating pick has no other answer; it keeps channel 0.
    if (randomChannel) lastChannel = random_.Range(0, count);
    else lastChannel = lastChannel + 1 >= count || lastChannel < 0 ? 0 : lastChannel + 1;

    if (tunerGO.IsValid()) {
        const float position = radioChannels[static_cast<size_t>(lastChannel)].tunerPosition;
        // A tunerPosition of exactly 0 means the channel has no fixed place, so the needle goes to
        // a random one within tunerMinMax.
        MoveNeedleTo(position == 0 ? Kestrane::Utility::Utilities::Random(tunerMinMax) : position);
    }
    // While the radio is off only the index and the needle move; the new channel is heard at the
    // next switch-on.
    if (isOn) ReceiveTransmission(true);
}

void Radio::MoveNeedleTo(float target) {
    // Two moves running at once would pull the needle towards different targets, so the earlier
    // one ends first.
    StopRoutine(needleMove_);
    needleMove_ = StartRoutine(MoveNeedle(target));
}

engine::Routine Radio::MoveNeedle(float target) {
    // The needle is fetched anew on each pass, because its object may be destroyed while the
    // routine waits for the next frame.
    while (engine::GameObject* needleObject = tunerGO.Get()) {
        engine::Transform* needle = &needleObject->transform();
        engine::Vector3 local = needle->localPosition();
        if (engine::Mathf::Approximately(local.x, target)) break;
        // The step is speed times smoothed frame time: moveSpeed 2 at 0.02 s moves the needle 0.04
        // units. MoveTowards does not go past the target.
        local.x = engine::Mathf::MoveTowards(local.x, target, engine::Time::smoothDeltaTime() * moveSpeed);
        needle->SetLocalPosition(local);
        co_await engine::NextFrame{};
    }
    // Approximate equality ends the move a hair short; the needle still lands on the target.
    if (engine::GameObject* needleObject = tunerGO.Get()) {
        engine::Vector3 local = needleObject->transform().localPosition();
        local.x = target;
        needleObject->transform().SetLocalPosition(local);
    }
}

std::optional<nlohmann::ordered_json> Radio::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["isOn"] = isOn;
    const engine::GameObject* needle = tunerGO.Get();
    // Without a needle 0 is written, so the key is present in the block either way.
    block["tunerPos"] = needle ? needle->transform().localPosition().x : 0.0f;
    block["lastChannel"] = lastChannel;
    nlohmann::ordered_json times = nlohmann::ordered_json::array();
    // Times are stored by position in the list, so reordering the channels gives saved times to
    // other channels.
    for (const RadioChannel& channel : radioChannels) times.push_back(channel.playBackTime);
    block["playbackTimes"] = std::move(times);
    return block;
}

void Radio::OnLoad(const nlohmann::ordered_json& token) {
    const std::string where = gameObject().Path();
    if (!token.is_object()) {
        engine::LogError(kTag, "The saved block of " + where + " is not an object; it was skipped.");
        return;
    }
    // Logs one rejected key and leaves its current value in place; loading then goes on with the
    // next key.
    auto skipped = [&](const char* key, const std::string& why) {
        engine::LogError(kTag, std::string("The saved \"") + key + "\" of " + where + " " + why + "; it was skipped.");
    };
    // Each key restores on its own: one bad value loses only itself.
    if (const auto it = token.find("isOn"); it == token.end()) skipped("isOn", "is missing");
    else if (!it->is_boolean()) skipped("isOn", "is not a boolean");
    else isOn = it->get<bool>();

    if (const auto it = token.find("tunerPos"); it == token.end()) skipped("tunerPos", "is missing");
    else if (!it->is_number() || !std::isfinite(it->get<double>())) skipped("tunerPos", "is not a number");
    else if (engine::GameObject* needle = tunerGO.Get()) {
        // A needle move still under way would carry the needle off the restored position.
        StopRoutine(needleMove_);
        engine::Vector3 local = needle->transform().localPosition();
        local.x = it->get<float>();
        needle->transform().SetLocalPosition(local);
    }

    // With no channels the count is 0, so any saved index is rejected below.
    const int count = static_cast<int>(radioChannels.size());
    if (const auto it = token.find("lastChannel"); it == token.end()) skipped("lastChannel", "is missing");
    else if (!it->is_number_integer()) skipped("lastChannel", "is not a whole number");
    else if (const auto value = it->get<long long>(); value < 0 || value >= count)
        skipped("lastChannel", "names no channel (" + std::to_string(value) + " of " + std::to_string(count) + ")");
    else lastChannel = static_cast<int>(value);

    if (const auto it = token.find("playbackTimes"); it == token.end()) {
        skipped("playbackTimes", "is missing");
    } else if (!it->is_array()) {
        skipped("playbackTimes", "is not a list");
    } else {
        if (it->size() > radioChannels.size())
            skipped("playbackTimes", "holds " + std::to_string(it->size()) + " values for " + std::to_string(count) +
                                         " channels; the extra values");
        // Only the shared length is read: four values for three channels use the first three, and
        // two values leave the third channel's time as it was.
        const size_t n = std::min(it->size(), radioChannels.size());
        for (size_t i = 0; i < n; ++i) {
            const nlohmann::ordered_json& value = (*it)[i];
            // The type test comes first, since get<double> throws on a value such as a string.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
                skipped("playbackTimes", "value " + std::to_string(i) + " is not a time");
                continue;
            }
            radioChannels[i].playBackTime = value.get<float>();
        }
    }
    restored_ = true;

    // Tuning in waits until all keys are read, because it uses both the restored channel and its
    // restored time.
    if (isOn) {
        ReceiveTransmission(true);
        ShowPower(true);
    } else if (engine::AudioSource* source = radioAudioSource.Get(); source && source->isPlaying()) {
        // Restored off over a playing radio: it falls silent, keeping the restored positions.
        source->Pause();
        ShowPower(false);
    }
}

void Radio::Reflect(engine::TypeBuilder<Radio>& type) {
    type.Field("radioAudioSource", &Radio::radioAudioSource);
    type.Field("radioChannels", &Radio::radioChannels);
    type.Field("randomChannel", &Radio::randomChannel);
    type.Field("pushButton", &Radio::pushButton);
    type.Field("pushVolume", &Radio::pushVolume).Range(0, 1);
    type.Field("meshRenderer", &Radio::meshRenderer);
    type.Field("PowerLight", &Radio::PowerLight);
    type.Field("OnColor", &Radio::OnColor);
    type.Field("OffColor", &Radio::OffColor);
    type.Field("tunerGO", &Radio::tunerGO);
    type.Field("tunerMinMax", &Radio::tunerMinMax);
    type.Field("moveSpeed", &Radio::moveSpeed).Range(0, 1e6);
    type.Field("m_animation", &Radio::m_animation);
    type.Field("OnAnimation", &Radio::OnAnimation);
    type.Field("OffAnimation", &Radio::OffAnimation);
    type.Field("isOn", &Radio::isOn);
    type.Field("lastChannel", &Radio::lastChannel);
    type.Method("UseObject", &Radio::UseObject);
    type.Method("ChangeChannel", &Radio::ChangeChannel);
}

}  // namespace Vorlun::Systems
