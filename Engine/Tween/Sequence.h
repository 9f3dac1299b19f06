#pragma once

#include "Engine/Tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Tweens and callbacks on one timeline, played as one tween (linear by default; its loops replay
// the whole timeline). A tween given to a sequence leaves the tween list and is driven by the
// sequence alone; it must not have started yet, and endless loops inside a sequence play once.
// Callbacks fire when the timeline passes their time going forwards.
class Sequence : public Tween {
public:
    Sequence();

    // At the current end of the timeline.
    Sequence& Append(const std::shared_ptr<Tween>& tween);
    // At `seconds` from the start; the timeline grows to hold it.
    Sequence& Insert(float seconds, const std::shared_ptr<Tween>& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    std::size_t size() const { return entries_.size(); }

protected:
    void Apply(int loop, float eased) override;
    void Ended() override;

private:
    struct Entry {
        double start = 0;
        std::shared_ptr<Tween> tween;
    };
    bool Add(double start, const std::shared_ptr<Tween>& tween);

    std::vector<Entry> entries_;
    double end_ = 0;
    int lastLoop_ = 0;
    double lastPosition_ = 0;
};

}  // namespace engine
