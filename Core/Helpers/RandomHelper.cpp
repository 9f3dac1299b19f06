/*
 * Draws random integers through Utilities, with Range feeding its last result back in so that the
 * next draw can avoid it.
 */
#include "Core/Helpers/RandomHelper.h"

#include "Core/Helpers/Utilities.h"

namespace Kestrane::Helpers {

int RandomHelper::Range(int min, int max) {
    // This early return leaves _old unchanged.
    if (min + 1 >= max) return min;
    _old = Kestrane::Utility::Utilities::RandomUnique(min, max, _old);
    return _old;
}

std::vector<int> RandomHelper::RandomList(int min, int max, int count) {
    return Kestrane::Utility::Utilities::RandomArray(min, max, count);
}

}  // namespace Kestrane::Helpers
