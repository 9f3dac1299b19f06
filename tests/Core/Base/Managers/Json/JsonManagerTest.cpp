/*
 * Checks JsonManager, which gathers members with Add, turns them into text on a write, and keeps
 * the last text written or read in jsonString, where the queries look. The tests run it plain and
 * AES-encrypted, blocking and as tasks, on a folder of their own. Expected files are compared as
 * raw bytes or opened without the manager, through engine::Aes or the openssl command, so that a
 * mistake made the same way in writing and reading still shows. The failure tests check that a
 * refused read or write leaves the earlier text or file as it was.
 */
#include "Core/Base/Managers/Json/JsonManager.h"

#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/Json/SerializationTool.h"

#include "Engine/Storage/Aes.h"
#include "Engine/Storage/Paths.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using Kestrane::Helpers::SerializationPath;
using Kestrane::Helpers::SerializationSettings;
using Kestrane::Helpers::SerializationTool;
using Kestrane::Json::JsonManager;

// Sixteen bytes, which selects AES-128; the openssl test names that cipher outright, so a key of
// another length would break it.
constexpr const char* Key16 = "0123456789abcdef";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and the next read sees all the bytes.
void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

engine::Bytes AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Two lower-case digits per byte, high half first: 0x3c gives 3 and 12, so "3c". The loop variable
// is unsigned because a negative char would index outside Digits.
std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += Digits[c >> 4];
        out += Digits[c & 15];
    }
    return out;
}

class JsonManagerTest : public testhost::EngineTest {
protected:
    // A write by full path makes no folder, so the store's folder is there from the start.
    void SetUp() override {
        testhost::EngineTest::SetUp();
        std::filesystem::create_directories(Folder());
    }
    std::shared_ptr<SerializationSettings> Settings(bool encrypt, std::string key = Key16) {
        auto settings = std::make_shared<SerializationSettings>();
        settings->EncryptData = encrypt;
        settings->EncryptionKey = std::move(key);
        return settings;
    }
    // A manager on its own folder under the test's data folder, so file names stay short.
    std::unique_ptr<JsonManager> Manager(bool encrypt, std::string key = Key16) {
        // The settings object is a temporary that goes at the end of this statement, so the
        // manager must take what it needs from it while it is being constructed.
        return std::make_unique<JsonManager>(*Settings(encrypt, std::move(key)), Folder(), false);
    }
    // Ends in a slash because file names are appended to it as plain text, and uses forward
    // slashes because the tests compare the paths as strings.
    std::string Folder() const { return (dataDir / "store").generic_string() + "/"; }

    // Runs the engine until the task ends. After a time-out it records a test failure and returns
    // a failure status of its own, so Result() is not asked of an unfinished task.
    engine::IoStatus Await(engine::Task<engine::IoStatus> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, 20, "the store's task"));
        return task.IsDone() ? task.Result() : engine::IoStatus::Failure(engine::IoCode::IoError, "unfinished");
    }
    // Goes by full path, so the name must carry its extension; the blocking calls take a bare
    // "slot" and add ".json" themselves.
    engine::IoStatus WriteAsync(JsonManager& manager, const std::string& name, bool createNew = false) {
        return Await(manager.SerializeJsonDataAsync(Folder() + name, false, createNew));
    }
};

// Forty objects, enough text to span many cipher blocks. As items is an array, each pair of
// members is pushed as one object.
nlohmann::ordered_json LongDocument() {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < 40; ++i) items.push_back({{"name", "item " + std::to_string(i)}, {"amount", i}});
    return items;
}

// One file, read back by the blocking call and by the task, each in a fresh manager so that no
// text is left over from the writer.
TEST_F(JsonManagerTest, ANameWithoutADotIsWrittenAndReadAsDotJson) {
    auto writer = Manager(false);
    writer->Add("level", "StreetScene");
    ASSERT_TRUE(writer->SerializeJsonData("slot", false));
    EXPECT_EQ(writer->fullPath, Folder() + "slot.json");
    EXPECT_EQ(ReadRaw(Folder() + "slot.json"), writer->jsonString);
    EXPECT_EQ(writer->jsonString, "{\n  \"level\": \"StreetScene\"\n}");

    auto reader = Manager(false);
    ASSERT_TRUE(reader->DeserializeData("slot"));
    EXPECT_EQ(reader->jsonString, writer->jsonString);
    EXPECT_EQ(reader->fullPath, Folder() + "slot.json");

    auto asyncReader = Manager(false);
    ASSERT_TRUE(Await(asyncReader->DeserializeDataAsync("slot")));
    EXPECT_EQ(asyncReader->jsonString, writer->jsonString);
    EXPECT_EQ(asyncReader->JStringAt("level"), "StreetScene");
}

struct RewriteCase {
    const char* name;
    bool encrypt;
    bool async;
};

class JsonManagerRewriteTest : public JsonManagerTest, public ::testing::WithParamInterface<RewriteCase> {};

// Writes a long document and then a short one to the same file; bytes of the first left behind the
// second would make the file invalid.
TEST_P(JsonManagerRewriteTest, AShorterRewriteLeavesExactlyTheNewDocument) {
    const RewriteCase& c = GetParam();
    auto manager = Manager(c.encrypt);
    auto write = [&] {
        // Both branches reach the same file, since the blocking call turns "slot" into
        // "slot.json".
        return c.async ? WriteAsync(*manager, "slot.json") : manager->SerializeJsonData("slot", false);
    };
    manager->Add("items", LongDocument());
    ASSERT_TRUE(write());
    const auto longSize = std::filesystem::file_size(Folder() + "slot.json");

    // Empties the gathered members; otherwise "items" would be written again and the second file
    // would not be shorter.
    manager->ClearArray();
    manager->Add("level", 1);
    ASSERT_TRUE(write());
    const std::string file = ReadRaw(Folder() + "slot.json");
    // Guards the test itself: leftover bytes can only show if the second file is the shorter one.
    ASSERT_LT(file.size(), longSize);
    if (c.encrypt) {
        // Opens the whole file without the manager. The vector comes first, and blocks left from
        // the longer document would spoil the padding or the text.
        engine::Aes::Result opened = engine::Aes::Decrypt(AsBytes(file), Key16);
        ASSERT_TRUE(opened.Ok()) << opened.message;
        EXPECT_EQ(opened.Text(), "{\n  \"level\": 1\n}");
    } else {
        EXPECT_EQ(file, "{\n  \"level\": 1\n}");
    }
    auto reader = Manager(c.encrypt);
    ASSERT_TRUE(reader->DeserializeData("slot"));
    EXPECT_EQ(reader->jsonString, "{\n  \"level\": 1\n}");
}

// The case name becomes part of the test's name, so it must be unique in the list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, JsonManagerRewriteTest,
                         ::testing::Values(RewriteCase{"Plain", false, false}, RewriteCase{"Encrypted", true, false},
                                           RewriteCase{"PlainAsync", false, true},
                                           RewriteCase{"EncryptedAsync", true, true}),
                         [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

TEST_F(JsonManagerTest, EncryptedSizesAreTheVectorAndWholePaddedBlocks) {
    auto manager = Manager(true);
    struct SizeCase {
        std::string text;
        size_t expected;
    };
    // The size is 16 bytes of vector plus the text padded to whole blocks, and padding adds at
    // least one byte. Ten bytes fill up to 16, giving 32; sixteen bytes need a further block of
    // padding, giving 16 + 32 = 48.
    for (const SizeCase& c : {SizeCase{"0123456789", 32}, SizeCase{"0123456789abcdef", 48}, SizeCase{"", 32}}) {
        auto sealed = manager->EncryptData(c.text);
        ASSERT_TRUE(sealed) << c.text;
        EXPECT_EQ(sealed->size(), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(manager->DecryptData(*sealed), c.text);
    }
    // The same holds for the file of a document under one block long.
    manager->Add("a", nlohmann::ordered_json::array());
    // With two-space indent this document is 13 characters, so it fits one padded block and the
    // file is 16 + 16 = 32 bytes.
    ASSERT_LT(manager->SerializedJsonOut().size(), 16u);
    ASSERT_TRUE(manager->SerializeJsonData("sized", false));
    EXPECT_EQ(std::filesystem::file_size(Folder() + "sized.json"), 32u);
}

TEST_F(JsonManagerTest, TwoEncryptedWritesDifferAndBothDecryptToTheSameText) {
    auto manager = Manager(true);
    manager->Add("level", "ShipScene");
    ASSERT_TRUE(WriteAsync(*manager, "a.sav"));
    ASSERT_TRUE(WriteAsync(*manager, "b.sav"));
    const std::string a = ReadRaw(Folder() + "a.sav");
    const std::string b = ReadRaw(Folder() + "b.sav");
    ASSERT_EQ(a.size(), b.size());
    // The first 16 bytes are the vector. It must be new for each write, or equal documents would
    // give equal files.
    EXPECT_NE(a.substr(0, 16), b.substr(0, 16));
    EXPECT_NE(a, b);
    for (const char* name : {"a.sav", "b.sav"}) {
        auto reader = Manager(true);
        ASSERT_TRUE(Await(reader->DeserializeDataAsync(name)));
        EXPECT_EQ(reader->jsonString, manager->jsonString) << name;
    }
}

// The files are those of the command-line tool: AES-128-CBC with PKCS#7, the IV in front.
TEST_F(JsonManagerTest, EncryptedFilesAreThoseOfTheCommandLineTool) {
    // The test needs the openssl command on the path and is skipped, not failed, where it is
    // absent.
    if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    const std::string keyHex = Hex(Key16);

    auto manager = Manager(true);
    manager->Add("level", "ShipScene");
    manager->Add("items", LongDocument());
    ASSERT_TRUE(WriteAsync(*manager, "Save0.sav"));
    const std::string file = ReadRaw(Folder() + "Save0.sav");
    // The tool takes the vector as an argument and not from the input, so the file is split: bytes
    // 0 to 15 go to -iv and the rest is the body.
    WriteRaw(tempRoot / "body.bin", file.substr(16));
    const std::string decrypt = "openssl enc -d -aes-128-cbc -K " + keyHex + " -iv " + Hex(file.substr(0, 16)) +
                                " -in " + (tempRoot / "body.bin").string() + " -out " + (tempRoot / "plain.txt").string();
    ASSERT_EQ(std::system(decrypt.c_str()), 0) << decrypt;
    EXPECT_EQ(ReadRaw(tempRoot / "plain.txt"), manager->jsonString);

    // Now the other direction: the tool encrypts and the manager reads.
    const std::string text = "{\n  \"made\": \"by the tool\"\n}";
    WriteRaw(tempRoot / "made.txt", text);
    const std::string iv = "fedcba9876543210";
    const std::string encrypt = "openssl enc -aes-128-cbc -K " + keyHex + " -iv " + Hex(iv) + " -in " +
                                (tempRoot / "made.txt").string() + " -out " + (tempRoot / "made.bin").string();
    ASSERT_EQ(std::system(encrypt.c_str()), 0) << encrypt;
    // The tool's output holds no vector when key and vector are given in hex, so the vector is put
    // in front by hand to match the manager's layout.
    WriteRaw(Folder() + "Save1.sav", iv + ReadRaw(tempRoot / "made.bin"));
    auto reader = Manager(true);
    ASSERT_TRUE(Await(reader->DeserializeDataAsync("Save1.sav")));
    EXPECT_EQ(reader->jsonString, text);
    EXPECT_EQ(reader->JStringAt("made"), "by the tool");
}

TEST_F(JsonManagerTest, AMissingFileLogsItsPathAndLeavesTheTextAsItWas) {
    auto manager = Manager(false);
    const std::string missing = Folder() + "gone.json";

    EXPECT_EQ(manager->DeserializeData("gone").code, engine::IoCode::NotFound);
    EXPECT_FALSE(manager->IsDeserialized());
    EXPECT_EQ(logs.Count("File (" + missing + ") does not exist!"), 1) << logs.Dump();

    // A successful write also sets the text, which is why IsDeserialized() is true further down
    // although this manager has not read a file successfully.
    manager->Add("kept", true);
    ASSERT_TRUE(manager->SerializeJsonData("kept", false));
    const std::string kept = manager->jsonString;
    EXPECT_EQ(Await(manager->DeserializeDataAsync("gone")).code, engine::IoCode::NotFound);
    EXPECT_EQ(manager->jsonString, kept);
    EXPECT_TRUE(manager->IsDeserialized());
    // Two in total, because the log still holds the line from the blocking read above.
    EXPECT_EQ(logs.Count("File (" + missing + ") does not exist!"), 2) << logs.Dump();
}

TEST_F(JsonManagerTest, FolderKindsJoinTheirParts) {
    // The product name outlives this test, so it is kept here and put back at the end. It is a
    // part of the documents paths but not of the data ones.
    const std::string product = engine::Paths::ProductName();
    engine::Paths::SetProductName("P");
    const std::string data = engine::Paths::DataFolder();
    const std::string documents = engine::Paths::DocumentsFolder();
    EXPECT_EQ(SerializationTool::GetSerializationPath(SerializationPath::DocumentsSavesPath),
              documents + "/P/Data/SavedGame/");
    EXPECT_EQ(SerializationTool::GetSerializationPath(SerializationPath::GameSavesPath), data + "/Data/SavedGame/");
    // A value outside the known kinds gives no path at all here; the fallback to the data folder
    // belongs to the manager.
    EXPECT_EQ(SerializationTool::GetSerializationPath(static_cast<SerializationPath>(6)), std::nullopt);

    // A manager made from a kind uses its folder; an unknown kind falls back to the data folder.
    JsonManager manager(SerializationPath::DocumentsSavesPath, false);
    EXPECT_EQ(manager.GetCurrentPath(), documents + "/P/Data/SavedGame/");
    manager.Add("x", 1);
    // The kind given to the call decides the folder, not the one the manager was made with. Kind 9
    // is unknown, so the file lands in the data folder.
    ASSERT_TRUE(manager.SerializeJsonData(static_cast<SerializationPath>(9), "odd", false));
    EXPECT_EQ(manager.fullPath, data + "/Data/odd.json");
    ASSERT_TRUE(manager.SerializeJsonData(SerializationPath::DocumentsDataPath, "kind", false));
    EXPECT_TRUE(std::filesystem::exists(documents + "/P/Data/kind.json"));
    engine::Paths::SetProductName(product);
}

TEST_F(JsonManagerTest, ChangeEventsComeOnTheMainThreadWithTheNewText) {
    auto manager = Manager(true);
    std::vector<std::thread::id> threads;
    std::vector<std::string> texts;
    // Records the thread and the text at the moment of the event, so an event raised from a
    // worker, or before jsonString is updated, shows up below.
    manager->OnJsonChanged.Subscribe([&] {
        threads.push_back(std::this_thread::get_id());
        texts.push_back(manager->jsonString);
    });
    manager->Add("level", 2);
    ASSERT_TRUE(WriteAsync(*manager, "Save0.sav"));
    auto reader = Manager(true);
    reader->OnJsonChanged.Subscribe([&] {
        threads.push_back(std::this_thread::get_id());
        texts.push_back(reader->jsonString);
    });
    ASSERT_TRUE(Await(reader->DeserializeDataAsync("Save0.sav")));

    const std::string text = "{\n  \"level\": 2\n}";
    // One event from the write and one from the read, which also rules out a second event for
    // either.
    EXPECT_EQ(texts, (std::vector<std::string>{text, text}));
    ASSERT_EQ(threads.size(), 2u);
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JsonManagerTest, AnAsyncWriteStoresTheDocumentAsItWasAtTheCall) {
    auto manager = Manager(false);
    manager->Add("level", 1);
    engine::Task<engine::IoStatus> task = manager->SerializeJsonDataAsync(Folder() + "Save0.sav", false);
    // Comes after the call but before the task is awaited, so it must reach neither the file nor
    // jsonString.
    manager->Add("later", true);
    ASSERT_TRUE(Await(std::move(task)));
    EXPECT_EQ(ReadRaw(Folder() + "Save0.sav"), "{\n  \"level\": 1\n}");
    EXPECT_EQ(manager->jsonString, "{\n  \"level\": 1\n}");
}

// A task kept after its manager went ends with a failure instead of writing into freed memory.
TEST_F(JsonManagerTest, ATaskOutlivingItsManagerFailsAndTouchesNothing) {
    auto seed = Manager(false);
    seed->Add("level", 1);
    ASSERT_TRUE(WriteAsync(*seed, "Save0.sav"));

    auto writer = Manager(false);
    writer->Add("level", 2);
    engine::Task<engine::IoStatus> write = writer->SerializeJsonDataAsync(Folder() + "Save1.sav", false);
    // The manager goes before the test runs another frame, so the task has to notice the loss when
    // it resumes.
    writer.reset();
    auto reader = Manager(false);
    engine::Task<engine::IoStatus> read = reader->DeserializeDataAsync("Save0.sav");
    reader.reset();
    // A time-out in Await would also return a failure, but its own expectation would then fail the
    // test, so passing means the tasks really ended.
    EXPECT_FALSE(Await(std::move(write)).Ok());
    EXPECT_FALSE(Await(std::move(read)).Ok());
}

TEST_F(JsonManagerTest, CreateNewNeverReplacesAndAPathWriteMakesNoFolder) {
    auto manager = Manager(false);
    WriteRaw(Folder() + "Save0.sav", "earlier");
    manager->Add("level", 1);
    // With createNew set, a taken name is an error and the old bytes stay; the same flag on a free
    // name writes as usual.
    EXPECT_EQ(WriteAsync(*manager, "Save0.sav", true).code, engine::IoCode::AlreadyExists);
    EXPECT_EQ(ReadRaw(Folder() + "Save0.sav"), "earlier");
    ASSERT_TRUE(WriteAsync(*manager, "Save1.sav", true));
    EXPECT_EQ(ReadRaw(Folder() + "Save1.sav"), "{\n  \"level\": 1\n}");

    // The parent folder does not exist. The write must fail with the path in its message and must
    // not create the folder on the way.
    engine::IoStatus status = WriteAsync(*manager, "missing/Save0.sav");
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.message.find("missing/Save0.sav"), std::string::npos) << status.message;
    EXPECT_FALSE(std::filesystem::exists(Folder() + "missing"));
}

// The bytes are written as they stand, except for the two markers "other key" and "truncated",
// which the test replaces with encrypted content it builds itself.
struct DamageCase {
    const char* name;
    bool encrypt;
    std::string bytes;  // the file's content
};

class JsonManagerDamageTest : public JsonManagerTest, public ::testing::WithParamInterface<DamageCase> {};

// Fails naming the file and leaves the text as it was, in every read form.
TEST_P(JsonManagerDamageTest, ADamagedFileFailsNamingIt) {
    const DamageCase& c = GetParam();
    std::string bytes = c.bytes;
    if (bytes == "other key") {
        // Encrypted with another key: the padding check or the parse catches it.
        bytes = engine::Aes::EncryptText("{\n  \"level\": 1\n}", "fedcba9876543210").Text();
    } else if (bytes == "truncated") {
        // The text is 102 bytes, padded to 112, and 128 with the vector. Cutting it to 40 leaves
        // the vector and 24 bytes, one and a half blocks, which cannot be decrypted.
        bytes = engine::Aes::EncryptText(std::string(100, ' ') + "{}", Key16).Text().substr(0, 40);
    }
    WriteRaw(Folder() + "Save0.sav", bytes);
    auto manager = Manager(c.encrypt);
    // Set directly, without a write, so that a failed read which clears or replaces the text is
    // noticed.
    manager->jsonString = "{\"before\": 1}";
    int changes = 0;
    manager->OnJsonChanged.Subscribe([&] { ++changes; });

    const engine::IoStatus sync = manager->DeserializeData("Save0.sav");
    const engine::IoStatus async = Await(manager->DeserializeDataAsync("Save0.sav"));
    // The third read form takes no name and goes by fullPath, so the path is set first.
    manager->fullPath = Folder() + "Save0.sav";
    const engine::IoResult<std::string> raw = manager->DeserializeJsonData();
    for (const engine::IoStatus* status : {&sync, &async, &raw.status}) {
        EXPECT_FALSE(status->Ok());
        EXPECT_NE(status->message.find(Folder() + "Save0.sav"), std::string::npos) << status->message;
    }
    EXPECT_EQ(manager->jsonString, "{\"before\": 1}");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ReadRaw(Folder() + "Save0.sav"), bytes);
}

// "0123456789" is shorter than the 16-byte vector. The plain document in the last case is exactly
// 16 bytes, so taken as encrypted it is all vector, with no block left to decrypt.
INSTANTIATE_TEST_SUITE_P(
    Files, JsonManagerDamageTest,
    ::testing::Values(DamageCase{"PlainNotJson", false, "{\"level\": "}, DamageCase{"PlainEmpty", false, ""},
                      DamageCase{"EncryptedWithAnotherKey", true, "other key"},
                      DamageCase{"EncryptedTruncated", true, "truncated"},
                      DamageCase{"EncryptedShorterThanItsVector", true, "0123456789"},
                      DamageCase{"PlainTextReadAsEncrypted", true, "{\n  \"level\": 1\n}"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(JsonManagerTest, AFileFarAboveASaveIsNotRead) {
    std::filesystem::create_directories(Folder());
    { std::ofstream(Folder() + "huge.json", std::ios::binary) << "{}"; }
    // Grows the file with zero bytes to one past the limit. The stream above sits in its own
    // braces so that it is closed before the size changes.
    std::filesystem::resize_file(Folder() + "huge.json", JsonManager::MaxDocumentBytes + 1);
    auto manager = Manager(false);
    EXPECT_EQ(manager->DeserializeData("huge").code, engine::IoCode::TooLarge);
    EXPECT_EQ(Await(manager->DeserializeDataAsync("huge")).code, engine::IoCode::TooLarge);
    EXPECT_FALSE(manager->IsDeserialized());
}

TEST_F(JsonManagerTest, AKeyOfTheWrongLengthWritesNothing) {
    // The key has ten bytes. The message is already expected here, before any write, so it comes
    // from constructing the manager.
    auto manager = Manager(true, "ten bytes!");
    EXPECT_TRUE(logs.Contains("16, 24 or 32 bytes")) << logs.Dump();
    manager->Add("level", 1);
    EXPECT_FALSE(manager->SerializeJsonData("slot", false));
    EXPECT_FALSE(WriteAsync(*manager, "Save0.sav"));
    // Never a plain-text file in place of the encrypted one.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "slot.json"));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "Save0.sav"));
    // The three key lengths AES allows, for AES-128, AES-192 and AES-256.
    for (size_t n : {16u, 24u, 32u}) {
        auto valid = Manager(true, std::string(n, 'k'));
        valid->Add("level", 1);
        EXPECT_TRUE(valid->SerializeJsonData("key" + std::to_string(n), false)) << n;
    }
    logs.Clear();
}

struct Position {
    int x = 0;
    std::string room;
};
// Found by the JSON library through the namespace it shares with Position. at() throws on a
// missing member, which is how text of another shape is told apart.
void from_json(const nlohmann::ordered_json& j, Position& p) {
    j.at("x").get_to(p.x);
    j.at("room").get_to(p.room);
}

// Queries look at jsonString, not at the members gathered by Add, so a member is not found until a
// write has turned it into text.
TEST_F(JsonManagerTest, QueriesReadTheLastText) {
    auto manager = Manager(false);
    EXPECT_FALSE(manager->HasKey("player"));
    EXPECT_TRUE(manager->Add("player", {{"x", 3}, {"room", "hold"}}));
    // A name already taken is refused and the first value stays, as the text of "player" shows
    // below.
    EXPECT_FALSE(manager->Add("player", 1));
    EXPECT_TRUE(logs.Contains("already has a member \"player\""));
    EXPECT_TRUE(manager->Add("slots", {1, 2, 3}));
    EXPECT_FALSE(manager->HasKey("player"));  // nothing written yet
    ASSERT_TRUE(manager->SerializeJsonData("q", false));

    EXPECT_TRUE(manager->HasKey("player"));
    // HasKey looks at the top level only; members further in are reached by a dotted path.
    EXPECT_FALSE(manager->HasKey("x"));
    // A string comes back without its quotes, other values as their JSON text.
    EXPECT_EQ(manager->JStringAt("player.room"), "hold");
    // A number in the path is an index counted from zero, so 1 picks the second of 1, 2, 3.
    EXPECT_EQ(manager->JStringAt("slots.1"), "2");
    EXPECT_EQ(manager->JStringAt("player"), "{\n  \"x\": 3,\n  \"room\": \"hold\"\n}");
    EXPECT_EQ(manager->JStringAt("player.missing"), std::nullopt);
    auto position = JsonManager::Json<Position>(*manager->JStringAt("player"));
    ASSERT_TRUE(position);
    EXPECT_EQ(position->x, 3);
    EXPECT_EQ(position->room, "hold");
    // Without an argument the manager's own text is converted. Its top level has "player" and
    // "slots" but no "x", so the result is empty and no exception gets out.
    EXPECT_EQ(manager->Json<Position>(), std::nullopt);  // the whole document is not a Position
    EXPECT_EQ(JsonManager::Json("{not json"), std::nullopt);
    logs.Clear();
}

}  // namespace
