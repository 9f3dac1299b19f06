#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of the headless runner.
struct RunOptions {
    std::string dataDir = "shipwreck-data";
    std::string scene;    // empty: the first scene of the scene list
    std::string runFile;  // empty: the bundled default run
    std::optional<double> seconds;
    std::string metricsUrl;
    // Saves are encrypted with this key instead of the scene's settings (16, 24 or 32 bytes).
    std::optional<std::string> saveKey;
    bool help = false;
};

// Parses argv; on a bad argument returns false with a message for the user.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error);
const char* RunUsage();
