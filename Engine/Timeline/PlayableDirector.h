#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace engine {

class Camera;

// Where a track's object stands at one time of the sequence.
struct TimelinePositionKey {
    float time = 0;  // seconds from the sequence's start
    Vector3 position;

    static void Reflect(TypeBuilder<TimelinePositionKey>& type) {
        type.Field("time", &TimelinePositionKey::time);
        type.Field("position", &TimelinePositionKey::position);
    }
};

// Moves one object (world position) between keys, linearly; before the first key and after the
// last the object holds that key's position.
struct TransformTrack {
    Ref<GameObject> target;
    std::vector<TimelinePositionKey> keys;

    // Keys are read in time order; none gives the target's position unchanged (nothing to apply).
    bool Evaluate(float time, Vector3& position) const;

    static void Reflect(TypeBuilder<TransformTrack>& type) {
        type.Field("target", &TransformTrack::target);
        type.Field("keys", &TransformTrack::keys);
    }
};

// Plays an authored sequence of `duration` seconds on scaled time (it stands still at time scale
// 0). Play shows the sequence's own cameras (those under its object); the sequence holds its last
// frame at the end and keeps playing until Stop, so a holder that waits for a skip sees a still
// picture rather than a jump back.
class PlayableDirector : public Component {
public:
    // Stored in data as an int: only append.
    enum class PlayState { Paused = 0, Playing = 1 };

    PlayableDirector();
    ~PlayableDirector() override;

    float duration = 0;  // seconds
    std::vector<TransformTrack> tracks;

    // From the start; activates the cameras under the object. Playing already: nothing changes.
    void Play();
    // Back to the start and not playing; the cameras are left to the holder.
    void Stop();
    double time() const { return time_; }
    PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
    bool isPlaying() const { return playing_; }
    // Cameras under the object, inactive ones included.
    std::vector<Camera*> cameras() const;


    // Advances every playing director (the animation stage's hook).
    static void EvaluateAll(float scaledDelta);

    static void Reflect(TypeBuilder<PlayableDirector>& type) {
        type.Field("duration", &PlayableDirector::duration).Range(0, 1e6);
        type.Field("tracks", &PlayableDirector::tracks);
        type.Method("Play", &PlayableDirector::Play);
        type.Method("Stop", &PlayableDirector::Stop);
    }

private:
    void Apply();
    double Length() const;

    double time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
