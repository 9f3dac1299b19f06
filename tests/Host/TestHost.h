#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testhost {

// Captures every log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogMessage>& lines() const { return lines_; }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    int Count(std::string_view text) const;
    int CountAtLeast(engine::LogLevel level) const;
    std::vector<std::string> Errors() const;
    std::string Dump() const;
    void Clear() { lines_.clear(); }

private:
    int token_ = 0;
    std::vector<engine::LogMessage> lines_;
};

// Base fixture of every test that runs frames: a fresh runtime, fixed frame delta, workers that
// finish before each frame, a temporary data folder, captured logs. An exception escaping a
// callback fails the test unless `expectExceptions` is set.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene& NewScene(std::string name = "TestScene");
    engine::GameObject* Spawn(std::string name, engine::GameObject* parent = nullptr);
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until the predicate holds; fails the test with `what` after maxFrames.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames, std::string_view what = "condition");

    float frameDelta = 1.0f / 60.0f;
    bool expectExceptions = false;
    std::filesystem::path tempRoot;
    std::filesystem::path dataDir;
    std::filesystem::path documentsDir;
    LogCapture logs;
};

// Registers every layer's types and installs the engine facilities once per process.
void EnsureProcessSetUp();

// Loads scenes by name from the bundled scene list, as the runner does; false (with why) when the
// list does not read.
bool UseBundledSceneList(std::string& error);

}  // namespace testhost
