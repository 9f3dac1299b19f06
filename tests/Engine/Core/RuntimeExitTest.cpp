#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Set by an exit handler registered after the runtime and its scene exist: from then on the
// process is destroying its statics (in reverse order of creation), so nothing of the scene may
// still be torn down.
bool staticsGoing = false;

class ExitWitness : public engine::Component {
public:
    ~ExitWitness() override {
        if (!staticsGoing) return;
        std::fputs("a scene object was destroyed among the statics\n", stderr);
        std::_Exit(3);
    }
};

class RuntimeExitTest : public testhost::EngineTest {};

TEST_F(RuntimeExitTest, TheProcessExitsCleanlyWithASceneLoaded) {
    // A fresh process, so the statics are made in the order a real run makes them.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* root = Spawn("Keeper");
            root->AddComponent<ExitWitness>();
            Spawn("Child", root)->AddComponent<ExitWitness>();
            engine::Runtime::Get().DontDestroyOnLoad(Spawn("Kept"));
            Step(2);
            std::error_code ec;
            std::filesystem::remove_all(tempRoot, ec);
            std::atexit([] { staticsGoing = true; });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
