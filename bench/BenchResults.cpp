#include "bench/BenchResults.h"

namespace bench {

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

}  // namespace bench
