#include "Engine/Storage/Files.h"

#include "Engine/Storage/Paths.h"

#include "tests/Engine/Storage/LogCapture.h"
#include "tests/Engine/Storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <unistd.h>

namespace {

using engine::Files;
using engine::IoCode;

struct NameCase {
    const char* name;
    bool safe;
};

class FileNameValidatorTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameValidatorTest, AcceptsOnlyPlainNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(Files::IsSafeFileName(c.name), c.safe) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameValidatorTest,
                         ::testing::Values(NameCase{"Save1.sav", true}, NameCase{"UserInputs.xml", true},
                                           NameCase{"my save ✓.json", true}, NameCase{".hidden", true},
                                           NameCase{"", false}, NameCase{".", false}, NameCase{"..", false},
                                           NameCase{"../prefs.json", false}, NameCase{"a/b.sav", false},
                                           NameCase{"a\\b.sav", false}, NameCase{"/etc/passwd", false},
                                           NameCase{"C:evil.sav", false}, NameCase{"c:\\x", false},
                                           NameCase{"x..sav", false}),
                         // The name's letters and digits, its verdict and the case number (names alone
                         // can collide once their other characters are gone).
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             std::string id;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) id += *c;
                             return (id.empty() ? "Empty" : id) + (info.param.safe ? "_Safe_" : "_Refused_") +
                                    std::to_string(info.index);
                         });

TEST(FileNameValidator, RefusesEmbeddedNul) {
    EXPECT_FALSE(Files::IsSafeFileName(std::string_view("ok\0/../x", 8)));
}

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override { Files::SetFailBeforeRenameForTesting(false); }
    TempFolder folder;
};

TEST_F(FilesTest, ReadTextStripsTheByteOrderMarkButReadBytesKeepsIt) {
    TempFolder::WriteRaw(folder / "bom.xml", "\xEF\xBB\xBF<a/>");
    auto text = Files::ReadText(folder / "bom.xml");
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(text.value, "<a/>");
    auto bytes = Files::ReadBytes(folder / "bom.xml");
    ASSERT_TRUE(bytes.Ok());
    EXPECT_EQ(bytes.value.size(), 7u);
}

TEST_F(FilesTest, ReadsOfMissingOrNonFilePathsFail) {
    auto missing = Files::ReadText(folder / "missing.json");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.status.code, IoCode::NotFound);
    EXPECT_NE(missing.status.message.find("missing.json"), std::string::npos);

    auto dir = Files::ReadBytes(folder.Path());
    EXPECT_FALSE(dir.Ok());
    EXPECT_EQ(dir.status.code, IoCode::IoError);
}

TEST_F(FilesTest, ReadsOverTheirBoundFailWithoutReading) {
    TempFolder::WriteRaw(folder / "big.xml", std::string(4096, 'x'));
    auto over = Files::ReadText(folder / "big.xml", 4095);
    EXPECT_EQ(over.status.code, IoCode::TooLarge);
    EXPECT_TRUE(over.value.empty());
    EXPECT_NE(over.status.message.find("big.xml"), std::string::npos);
    EXPECT_NE(over.status.message.find("4095"), std::string::npos);

    auto exact = Files::ReadBytes(folder / "big.xml", 4096);
    ASSERT_TRUE(exact.Ok());
    EXPECT_EQ(exact.value.size(), 4096u);
}

TEST_F(FilesTest, AtomicWriteReplacesWithExactlyTheNewContentAndLeavesNoTemporaryFile) {
    const auto file = folder / "slot.json";
    TempFolder::WriteRaw(file, std::string(1000, 'x'));
    ASSERT_TRUE(Files::WriteTextAtomic(file, "{}"));
    EXPECT_EQ(TempFolder::ReadRaw(file), "{}");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(FilesTest, FailedReplaceReturnsFalseAndKeepsTheOldFile) {
    const auto file = folder / "slot.json";
    ASSERT_TRUE(Files::WriteTextAtomic(file, "old"));

    Files::SetFailBeforeRenameForTesting(true);
    EXPECT_FALSE(Files::WriteTextAtomic(file, "new"));
    Files::SetFailBeforeRenameForTesting(false);
    EXPECT_EQ(TempFolder::ReadRaw(file), "old");

    // A rename that the file system refuses (the target is a folder) cleans up after itself.
    std::filesystem::create_directory(folder / "taken");
    const int before = folder.EntryCount();
    auto status = Files::WriteTextAtomic(folder / "taken", "data");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.code, IoCode::IoError);
    EXPECT_EQ(folder.EntryCount(), before);

    EXPECT_FALSE(Files::WriteTextAtomic(folder / "no" / "such" / "folder.json", "data"));
}

TEST_F(FilesTest, ExclusiveCreateNeverOverwrites) {
    const auto file = folder / "Save1.sav";
    const std::string first = "first";
    ASSERT_TRUE(Files::CreateExclusive(file, std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size())));
    auto second = Files::CreateExclusive(file, {});
    EXPECT_FALSE(second);
    EXPECT_EQ(second.code, IoCode::AlreadyExists);
    EXPECT_EQ(TempFolder::ReadRaw(file), "first");
}

TEST_F(FilesTest, ListMatchesThePatternOnFilesOnlySortedByName) {
    for (const char* name : {"Save2.sav", "Save1.sav", "notes.txt", "Save3.sav.bak", ".Save4.sav.1-0.tmp"})
        TempFolder::WriteRaw(folder / name, "x");
    std::filesystem::create_directory(folder / "dir.sav");

    auto listed = Files::List(folder.Path(), "*.sav");
    ASSERT_TRUE(listed.Ok());
    ASSERT_EQ(listed.value.size(), 2u);
    EXPECT_EQ(listed.value[0], (folder / "Save1.sav").generic_string());
    EXPECT_EQ(listed.value[1], (folder / "Save2.sav").generic_string());

    EXPECT_EQ(Files::List(folder.Path(), "Save?.sav*").value.size(), 3u);
    EXPECT_EQ(Files::List(folder / "missing", "*").status.code, IoCode::NotFound);
}

TEST_F(FilesTest, ListingAFolderSweepsOnlyTheLeftoversOfWritersThatAreGone) {
    struct Entry {
        std::string name;
        bool swept;
    };
    const Entry entries[] = {
        {".Save1.sav.999999999-0.tmp", true},               // its writer is long gone
        {".Save2.sav.99999999999999999999-4.tmp", true},    // not even a pid
        {".a.b.json.999999999-12.tmp", true},               // dots in the target's own name
        {".Save1.sav." + std::to_string(::getppid()) + "-0.tmp", false},  // a process still running
        {".Save1.sav.tmp", false},
        {"Save1.sav.999999999-0.tmp", false},
        {".Save1.sav.12a-0.tmp", false},
        {".999999999-0.tmp", false},
        {"Save1.sav", false},
    };
    for (const Entry& e : entries) TempFolder::WriteRaw(folder / e.name, "x");
    // One of this process's own writes, cut short before its rename.
    Files::SetFailBeforeRenameForTesting(true);
    EXPECT_FALSE(Files::WriteTextAtomic(folder / "Save3.sav", "new"));
    Files::SetFailBeforeRenameForTesting(false);
    std::filesystem::create_directory(folder / ".dir.999999999-0.tmp");  // folders are never touched

    LogCapture logs;
    auto listed = Files::List(folder.Path(), "*.sav");
    ASSERT_TRUE(listed.Ok());
    EXPECT_EQ(listed.value.size(), 1u);
    for (const Entry& e : entries) EXPECT_EQ(std::filesystem::exists(folder / e.name), !e.swept) << e.name;
    EXPECT_TRUE(std::filesystem::exists(folder / ".dir.999999999-0.tmp"));
    EXPECT_EQ(folder.EntryCount(), 7);  // the six kept files and the folder: our own leftover went too
    EXPECT_TRUE(logs.Contains("removed 4 leftover temporary file(s)"));
}

TEST_F(FilesTest, SweepOfOneFileLeavesTheTemporariesOfOthers) {
    TempFolder::WriteRaw(folder / ".Settings.xml.999999999-0.tmp", "x");
    TempFolder::WriteRaw(folder / ".UserInputs.xml.999999999-0.tmp", "x");
    EXPECT_EQ(Files::SweepTemporaries(folder.Path(), "Settings.xml"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / ".UserInputs.xml.999999999-0.tmp"));
    EXPECT_EQ(Files::SweepTemporaries(folder.Path(), "Settings.xml"), 0);
    EXPECT_EQ(Files::SweepTemporaries(folder / "missing"), 0);
}

TEST_F(FilesTest, DeleteAndDirectories) {
    const auto file = folder / "a.txt";
    TempFolder::WriteRaw(file, "x");
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_EQ(Files::Delete(file).code, IoCode::NotFound);
    EXPECT_FALSE(Files::Exists(file));

    ASSERT_TRUE(Files::CreateDirectories(folder / "Data" / "SavedGame"));
    EXPECT_TRUE(Files::DirectoryExists(folder / "Data" / "SavedGame"));
    EXPECT_TRUE(Files::CreateDirectories(folder / "Data"));  // already there is fine
    TempFolder::WriteRaw(folder / "plain", "x");
    EXPECT_FALSE(Files::CreateDirectories(folder / "plain"));
}

TEST(Paths, UseRootPutsEveryFolderUnderTheRoot) {
    TempFolder root;
    const std::string data = engine::Paths::DataFolder();
    const std::string docs = engine::Paths::DocumentsFolder();
    const std::string temp = engine::Paths::TemporaryFolder();

    ASSERT_TRUE(engine::Paths::UseRoot(root.Path()));
    EXPECT_EQ(engine::Paths::DataFolder(), (root / "Data").generic_string());
    EXPECT_EQ(engine::Paths::DocumentsFolder(), (root / "Documents").generic_string());
    EXPECT_EQ(engine::Paths::TemporaryFolder(), (root / "Temp").generic_string());
    EXPECT_TRUE(Files::DirectoryExists(engine::Paths::DataFolder()));

    engine::Paths::SetDataFolder(root.Path().string() + "/Other//");
    EXPECT_EQ(engine::Paths::DataFolder(), (root / "Other").generic_string());
    engine::Paths::SetProductName("Product ✓");
    EXPECT_EQ(engine::Paths::ProductName(), "Product ✓");

    engine::Paths::SetDataFolder(data);
    engine::Paths::SetDocumentsFolder(docs);
    engine::Paths::SetTemporaryFolder(temp);
    engine::Paths::SetProductName("");
}

}  // namespace
