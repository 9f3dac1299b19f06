/*
 * Plays child tweens and callbacks on a shared timeline. Adding a child marks it as owned and
 * stretches the timeline; from then on Apply turns the sequence's own progress into a position and
 * moves each child to that position less its start. When the loop number changes, the children are
 * first landed at the end of the previous loop, then driven into the new one. Children stay alive
 * after completing so that loops can replay them, and Ended finishes them together with the
 * sequence.
 */
#include "Engine/Tween/Sequence.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

// The base default, OutQuad, would bend the timeline and make the children run at uneven speed.
Sequence::Sequence() { SetEase(Ease::Linear); }

bool Sequence::Add(double start, const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this) {
        LogError("Tween", "a sequence needs another tween to add");
        return false;
    }
    if (begun_ || killed_) {
        LogError("Tween", "a sequence that has started takes no more tweens");
        return false;
    }
    if (tween->begun_ || tween->killed_ || tween->inSequence_) {
        LogError("Tween", "a tween that has started or belongs to a sequence cannot join another");
        return false;
    }
    if (tween->loops_ < 0) {
        LogError("Tween", "an endless tween inside a sequence plays once");
        // FullDuration of an endless tween is infinite and would make end_ infinite too.
        tween->loops_ = 1;
    }
    // From here on Complete leaves the child unfinished, which lets a later loop or a yoyo's
    // return play it again.
    tween->inSequence_ = true;
    entries_.push_back({start, tween});
    // The timeline grows but does not shrink: with an end of 2, a 1 s tween at 0.5 leaves 2, while
    // one at 1.5 gives 2.5.
    end_ = std::max(end_, start + tween->FullDuration());
    SetDuration(static_cast<float>(end_));
    return true;
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Add(end_, tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const std::shared_ptr<Tween>& tween) {
    Add(std::max(0.0f, seconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!begun_ && seconds > 0) {
        // A pause is just a later end_, with no entry, so the next Append starts after it.
        end_ += seconds;
        SetDuration(static_cast<float>(end_));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A tween of zero duration completes as soon as the timeline reaches its start, so its
    // on-complete serves as the callback and takes no time on the timeline.
    auto marker = std::make_shared<Tween>();
    marker->OnComplete(std::move(callback));
    Add(end_, marker);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    auto marker = std::make_shared<Tween>();
    marker->OnComplete(std::move(callback));
    Add(std::max(0.0f, seconds), marker);
    return *this;
}

void Sequence::Apply(int loop, float eased) {
    double position = static_cast<double>(eased) * end_;
    if (ease() == Ease::Linear && eased > 0 && eased < 1) {
        // From the elapsed time itself: float progress would shift the children's ends by rounding.
        double local = std::clamp(elapsed_ - Delay() - static_cast<double>(loop) * Duration(), 0.0, end_);
        position = loopType() == LoopType::Yoyo && loop % 2 == 1 ? end_ - local : local;
    }
    if (loop != lastLoop_) {
        // Land every child where the loop just ended (firing what the last frame skipped).
        bool wasBackwards = loopType() == LoopType::Yoyo && lastLoop_ % 2 == 1;
        auto land = [wasBackwards](Entry& e) {
            if (e.tween->IsTargetAlive() && !e.tween->killed_)
                e.tween->Goto(wasBackwards ? -1.0 : std::numeric_limits<double>::max());
        };
        if (wasBackwards)
            std::for_each(entries_.rbegin(), entries_.rend(), land);
        else
            std::for_each(entries_.begin(), entries_.end(), land);
        if (loopType() == LoopType::Yoyo) {
            // The next loop sets out from the end just reached, so the comparison below reads its
            // direction correctly.
            lastPosition_ = wasBackwards ? 0 : end_;
        } else {
            for (Entry& e : entries_) {
                // Goto takes a previous time of -1 as not yet started, so a child still waiting
                // for its turn does not write its start value over an earlier child's.
                e.tween->elapsed_ = -1;  // not yet reached: the replay sets nothing before its start
                e.tween->completed_ = false;
            }
            lastPosition_ = 0;
        }
        lastLoop_ = loop;
    }
    // Backwards (a yoyo's return), later children go first so earlier ones have the last word on a
    // value they share.
    bool backwards = position < lastPosition_;
    lastPosition_ = position;
    auto drive = [position](Entry& e) {
        Tween& t = *e.tween;
        if (t.killed_) return;
        if (!t.IsTargetAlive()) {
            t.killed_ = true;
            return;
        }
        // A child that starts at 2 gets -0.5 at position 1.5, which Goto treats as before its
        // start.
        t.Goto(position - e.start);
    };
    if (backwards)
        std::for_each(entries_.rbegin(), entries_.rend(), drive);
    else
        std::for_each(entries_.begin(), entries_.end(), drive);
}

void Sequence::Ended() {
    for (Entry& e : entries_)
        if (e.tween->IsTargetAlive()) e.tween->Finish();
        else e.tween->killed_ = true;
}

}  // namespace engine
