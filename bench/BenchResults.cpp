/*
 * Holds two tables that start empty on first use and are filled through the returned references.
 */
#include "bench/BenchResults.h"

namespace bench {

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

std::map<std::string, double>& PlaySeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

}  // namespace bench
