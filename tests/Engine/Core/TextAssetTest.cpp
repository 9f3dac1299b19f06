/*
 * Checks how text resources are read from a temporary assets root: which content comes back, and
 * which failures are silent or logged. SetUp creates the texts folder and sets the root, so Write
 * can place files there before Load asks for them without the .txt ending.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Core/TextAsset.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TextAssetTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = tempRoot / "assets";
        std::filesystem::create_directories(root / "texts");
        engine::Assets::SetRoot(root);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path, std::ios::binary) << text; }
    std::filesystem::path root;
};

TEST_F(TextAssetTest, ReadsTheWholeTextOfATxtResource) {
    Write("texts/Poem.txt", "one\ntwo\n\xD0\xB0");
    // The two bytes at the end are one UTF-8 character and must come back unchanged.
    auto asset = engine::TextAsset::Load("texts/Poem");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text(), "one\ntwo\n\xD0\xB0");
    EXPECT_TRUE(logs.lines().empty()) << logs.Dump();
}

TEST_F(TextAssetTest, AMissingResourceIsNoneSilentlyAndAnUnusableOneIsOneError) {
    EXPECT_EQ(engine::TextAsset::Load("texts/Absent"), nullptr);
    EXPECT_TRUE(logs.lines().empty()) << logs.Dump();

    Write("texts/Big.txt", std::string(100, 'x'));
    engine::TextAsset::Failure failure = engine::TextAsset::Failure::None;
    std::string error;
    // This overload reports through its last two arguments and logs nothing; the next call logs
    // the single error counted below.
    EXPECT_EQ(engine::TextAsset::Load("texts/Big", 99, failure, error), nullptr);
    EXPECT_EQ(failure, engine::TextAsset::Failure::TooLarge);
    EXPECT_EQ(engine::TextAsset::Load("texts/Big", 99), nullptr);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99.
    ASSERT_NE(engine::TextAsset::Load("texts/Big", 100), nullptr);

    EXPECT_EQ(engine::TextAsset::Load("../outside"), nullptr);
    EXPECT_TRUE(logs.Contains("invalid text resource path \"../outside\"")) << logs.Dump();
    logs.Clear();
}

}  // namespace
