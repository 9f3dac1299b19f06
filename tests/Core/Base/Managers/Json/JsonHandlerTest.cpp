/*
 * Checks the JsonHandler component over the whole life of one file in the game data folder: one
 * component writes it, a second reads it back, and the first deletes it. Both components report to
 * the same list of heard documents. The order matters, since the failing delete and read at the
 * end need the file to be gone.
 */
#include "Core/Base/Managers/Json/JsonHandler.h"

#include "Core/Base/Managers/Json/SerializationTool.h"

#include "Engine/Core/GameObject.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using Kestrane::Helpers::SerializationPath;
using Kestrane::Json::JsonHandler;

class JsonHandlerTest : public testhost::EngineTest {};

TEST_F(JsonHandlerTest, WritesItsFileInPlainTextAndHandsListenersTheDocument) {
    auto* handler = Spawn("Notes")->AddComponent<JsonHandler>();
    handler->JsonFilename = "notes.json";
    std::vector<nlohmann::ordered_json> heard;
    handler->OnJsonStringChanged.Subscribe([&](const nlohmann::ordered_json& root) { heard.push_back(root); });

    handler->Add("page", 4);
    ASSERT_TRUE(handler->SerializeJsonData(false));
    const std::string path = *Kestrane::Helpers::SerializationTool::GetSerializationPath(SerializationPath::GameDataPath) +
                             "notes.json";
    EXPECT_TRUE(handler->FileExist());
    std::ifstream in(path, std::ios::binary);
    // The stream is binary, so this compares the exact bytes: two-space indent and no newline
    // after the last brace.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "{\n  \"page\": 4\n}");

    auto* reader = Spawn("Reader")->AddComponent<JsonHandler>();
    reader->JsonFilename = "notes.json";
    reader->OnJsonStringChanged.Subscribe([&](const nlohmann::ordered_json& root) { heard.push_back(root); });
    engine::Task<engine::IoStatus> read = reader->DeserializeDataAsync();
    ASSERT_TRUE(RunUntil([&] { return read.IsDone(); }, 20, "the read"));
    ASSERT_TRUE(read.Result());
    EXPECT_TRUE(reader->HasKey("page"));
    EXPECT_EQ(reader->JStringAt("page"), "4");

    // One document comes from the first component's write, the other from the second component's
    // read.
    ASSERT_EQ(heard.size(), 2u);
    for (const auto& root : heard) EXPECT_EQ(root, (nlohmann::ordered_json{{"page", 4}}));

    EXPECT_TRUE(handler->DeleteFile());
    EXPECT_FALSE(handler->FileExist());
    EXPECT_FALSE(handler->DeleteFile());
    EXPECT_FALSE(reader->DeserializeData());
    EXPECT_TRUE(logs.Contains("File (" + path + ") does not exist!")) << logs.Dump();
    logs.Clear();
}

}  // namespace
