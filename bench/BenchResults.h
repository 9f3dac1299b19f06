#pragma once

#include <map>
#include <string>

namespace bench {

// Adjusted real time of each finished benchmark by name, for the ratios printed at the end.
std::map<std::string, double>& Results();
// Seconds of play a benchmark covered, by name (runs played against real time).
std::map<std::string, double>& PlaySeconds();

}  // namespace bench
