#pragma once

#include <vector>

namespace Kestrane::Helpers {

// A random index that never repeats the previous one (sound and footstep variations).
class RandomHelper {
public:
    // min when the range holds fewer than two values; otherwise uniform over [min, max) without
    // the last result. A new helper treats 0 as its last result.
    int Range(int min, int max);
    static std::vector<int> RandomList(int min, int max, int count);

private:
    int _old = 0;
};

}  // namespace Kestrane::Helpers
