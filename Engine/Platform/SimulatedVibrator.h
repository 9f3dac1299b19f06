#pragma once

#include "Engine/Platform/Vibrator.h"

#include <vector>

namespace engine {

// Records each vibration in order; every call is logged.
class SimulatedVibrator : public Vibrator {
public:
    struct Buzz {
        bool peek = false;
        int milliseconds = 0;  // the one-shot's length; 0 for a peek
        bool operator==(const Buzz&) const = default;
    };

    void Init() override;
    void VibrateOnce(int milliseconds) override;
    void VibratePeek() override;

    int InitCount() const { return initCount_; }
    const std::vector<Buzz>& Buzzes() const { return buzzes_; }

private:
    int initCount_ = 0;
    std::vector<Buzz> buzzes_;
};

}  // namespace engine
