#pragma once

#include "App/RunOptions.h"
#include "App/Runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// The play time of the first printed line holding `text`; negative when there is none.
inline double TimeOf(const std::string& printed, const std::string& text) {
    const size_t at = printed.find(text);
    if (at == std::string::npos) return -1;
    const size_t lineStart = printed.rfind('\n', at);
    double t = -1;
    std::sscanf(printed.c_str() + (lineStart == std::string::npos ? 0 : lineStart + 1), "[ %lf]", &t);
    return t;
}

// A file's bytes as they lie on disk; empty when it does not read.
inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays the runner in this process on a data folder with the given arguments; `printed` receives
// what it wrote to both streams.
inline int RunWith(const std::filesystem::path& dataDir, std::vector<std::string> args, std::string* printed = nullptr) {
    RunOptions options;
    std::string error;
    args.insert(args.begin(), {"--data-dir", dataDir.string()});
    if (!ParseRunOptions(args, options, error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    std::ostringstream out, err;
    const int code = RunGame(options, out, err);
    if (printed) *printed = out.str() + err.str();
    return code;
}

}  // namespace apptest
