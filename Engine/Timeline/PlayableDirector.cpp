/*
 * Advances authored sequences of position keys. Each director stays in one shared list for as long
 * as it lives; EvaluateAll walks that list, moves the clock of each playing director on by the
 * frame delta and writes the interpolated positions to the track targets. Play rewinds the clock,
 * switches the cameras on and applies time 0 at once, so the opening pose does not wait for the
 * next EvaluateAll.
 */
#include "Engine/Timeline/PlayableDirector.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<PlayableDirector*>& Live() {
    static std::vector<PlayableDirector*> list;
    return list;
}
}  // namespace

bool TransformTrack::Evaluate(float time, Vector3& position) const {
    if (keys.empty()) return false;
    // Authored keys may come in any order; a copy keeps the asset as written.
    std::vector<TimelinePositionKey> sorted = keys;
    // A stable sort keeps keys that share a time in their authored order, which decides the
    // position on either side of a jump.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimelinePositionKey& a, const TimelinePositionKey& b) { return a.time < b.time; });
    if (time <= sorted.front().time) {
        position = sorted.front().position;
        return true;
    }
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const TimelinePositionKey& a = sorted[i - 1];
        const TimelinePositionKey& b = sorted[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // Keys at 1 s and 3 s with time 1.5 give t = 0.25. With two keys at 2 s, time 2 lands on
        // the first and later times start from the second, so the object jumps.
        const float t = span > 0 ? (time - a.time) / span : 1.0f;
        position = a.position + (b.position - a.position) * t;
        return true;
    }
    position = sorted.back().position;
    return true;
}

PlayableDirector::PlayableDirector() { Live().push_back(this); }

PlayableDirector::~PlayableDirector() {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

double PlayableDirector::Length() const {
    // A bad authored length plays as an empty sequence.
    return std::isfinite(duration) && duration > 0 ? duration : 0.0;
}

std::vector<Camera*> PlayableDirector::cameras() const {
    return gameObject().GetComponentsInChildren<Camera>(true);
}

void PlayableDirector::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    for (Camera* camera : cameras()) {
        if (!camera->gameObject().activeSelf()) camera->gameObject().SetActive(true);
        camera->SetEnabled(true);
    }
    Apply();
}

void PlayableDirector::Stop() {
    playing_ = false;
    time_ = 0;
}

void PlayableDirector::Apply() {
    for (const TransformTrack& track : tracks) {
        GameObject* target = track.target.Get();
        Vector3 position;
        // Evaluate leaves position unset when the track has no keys, so its result must be checked
        // before the transform is written.
        if (target && track.Evaluate(static_cast<float>(time_), position)) target->transform().SetPosition(position);
    }
}

void PlayableDirector::EvaluateAll(float scaledDelta) {
    // Destruction waits for the end of the frame, so every director in the copy outlives the loop.
    std::vector<PlayableDirector*> directors = Live();
    for (PlayableDirector* d : directors) {
        if (!d->playing_ || !d->isActiveAndEnabled() || d->IsPendingDestroy()) continue;
        // The clock stops at the length while playing_ stays true: 4.99 + 0.02 in a 5 s sequence
        // gives 5, and each later frame writes the last pose again.
        d->time_ = std::min(d->time_ + static_cast<double>(scaledDelta), d->Length());
        d->Apply();
    }
}

}  // namespace engine
