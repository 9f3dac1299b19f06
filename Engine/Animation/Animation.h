#pragma once

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationState.h"
#include "Engine/Animation/WrapMode.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/Variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The legacy clip player: named clips played one at a time, advanced by the scaled frame time in
// the animation stage. Events fire once per pass, in time order, even when a frame skips past them;
// the latest started clip's curves set the object's local pose. A cross-fade starts its clip at once
// and stops the others when the fade time has passed; nothing is blended. A disabled player (or one
// on an inactive object) is frozen, not reset.
class Animation : public Component {
public:
    struct NamedClip {
        std::string name;  // empty: the clip asset's name
        std::shared_ptr<AnimationClip> clip;
        static void Reflect(TypeBuilder<NamedClip>& type) {
            type.Field("name", &NamedClip::name);
            type.Field("clip", &NamedClip::clip);
        }
    };

    Animation();
    ~Animation() override;

    // Authored; read once, when the clips are first used.
    std::shared_ptr<AnimationClip> clip;  // the default clip, added to the list when missing from it
    std::vector<NamedClip> clips;
    bool playAutomatically = true;  // the default clip starts with the component
    WrapMode wrapMode = WrapMode::Default;

    // Sets the mode of every clip too, as the legacy player does.
    void SetWrapMode(WrapMode mode);

    // Clips. An unknown name is logged once and gives none.
    AnimationState* operator[](std::string_view name);
    AnimationState* GetState(std::string_view name);
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    int GetClipCount();

    // Playing. Play stops every other clip; a clip that is already playing keeps its time.
    bool Play();
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool isPlaying();

    // Advances by `delta` scaled seconds; the animation stage calls it.
    void Evaluate(float delta);
    static void EvaluateAll(float delta);

    void OnStart() override;

    static void Reflect(TypeBuilder<Animation>& type) {
        type.Field("clip", &Animation::clip);
        type.Field("clips", &Animation::clips);
        type.Field("playAutomatically", &Animation::playAutomatically);
        type.Field("wrapMode", &Animation::wrapMode);
    }

private:
    void Build();
    AnimationState* Find(std::string_view name);
    AnimationState* Named(std::string_view name, const char* call);
    void Start(AnimationState& state);
    static void Halt(AnimationState& state);
    WrapMode ModeOf(const AnimationState& state) const;
    // Advances one clip, firing its events; false when a callback restarted, moved or stopped it,
    // otherwise `sampleTime` is the clip time its pose is taken at.
    bool Advance(AnimationState& state, float delta, float& sampleTime);
    void FireEvent(const AnimationEvent& event);
    void ApplyPose(const AnimationClip& clip, float time);
    void WarnOnce(const std::string& key, const std::string& text);

    // unique_ptr: states handed out stay put when clips are added.
    std::vector<std::unique_ptr<AnimationState>> states_;
    bool built_ = false;
    uint64_t startCounter_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace engine
