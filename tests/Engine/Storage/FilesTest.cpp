/*
 * Exercises file reads, atomic replaces, exclusive creates, listings and the sweep of leftover
 * temporaries, on real files in a folder of the test's own. A write first puts its content into a
 * hidden sibling named ".<target>.<pid>-<n>.tmp" and takes the target name last, so many tests
 * look at what lies in the folder when a write stops between those two steps. The switches that
 * stop or watch a write are shared by the whole process, across threads, so a test that sets one
 * must not leave it set for the next. The kill test sets its switch in a forked child, and the
 * last test covers the folder paths the engine hands out.
 */
#include "Engine/Storage/Files.h"

#include "Engine/Storage/Paths.h"

#include "tests/Engine/Storage/LogCapture.h"
#include "tests/Engine/Storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::Files;
using engine::IoCode;

// A file name and the verdict expected for it; the name also supplies the letters of the test's
// printed id.
struct NameCase {
    const char* name;
    bool safe;
};

class FileNameValidatorTest : public ::testing::TestWithParam<NameCase> {};

// Refused are the empty name, the two dot names, and names holding a slash, a backslash, a colon
// or two dots in a row, even in the middle as in "x..sav". A leading dot, spaces and characters
// outside ASCII pass.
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
                             // gtest takes only letters, digits and underscores here and wants
                             // each id to be unique. "../prefs.json" becomes
                             // "prefsjson_Refused_7", while "." and ".." both lose all their
                             // characters and differ only by number, as "Empty_Refused_5" and
                             // "Empty_Refused_6".
                             std::string id;
                             // The cast is needed because isalnum is undefined for negative
                             // values, and the bytes of "✓" are negative where char is signed.
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) id += *c;
                             return (id.empty() ? "Empty" : id) + (info.param.safe ? "_Safe_" : "_Refused_") +
                                    std::to_string(info.index);
                         });

// The explicit length of 8 keeps the part after the NUL in the view. Built from the pointer alone,
// the view would end at "ok", which is a plain name.
TEST(FileNameValidator, RefusesEmbeddedNul) {
    EXPECT_FALSE(Files::IsSafeFileName(std::string_view("ok\0/../x", 8)));
}

// A view of the text's own bytes, not a copy: the text must live as long as the span is in use.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Names of the folder's temporary files of writes to `fileName`.
std::vector<std::string> TemporariesOf(const std::filesystem::path& folder, const std::string& fileName) {
    // The dot after the file name keeps apart targets that only share a beginning: a search for
    // "Save1.sav" skips ".Save1.sav2.1-0.tmp". A longer name that goes on with a dot, such as
    // "Save1.sav.bak", would still match.
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("." + fileName + ".") && name.ends_with(".tmp")) found.push_back(name);
    }
    return found;
}

class FilesTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves the test body at once and skips its own reset lines, so both switches
    // are cleared here as well. Otherwise the writes of later tests would fail or call a hook
    // whose captured locals are gone.
    void TearDown() override {
        Files::SetFailBeforeRenameForTesting(false);
        Files::SetBeforeRenameHookForTesting({});
    }
    TempFolder folder;
};

TEST_F(FilesTest, ReadTextStripsTheByteOrderMarkButReadBytesKeepsIt) {
    TempFolder::WriteRaw(folder / "bom.xml", "\xEF\xBB\xBF<a/>");
    auto text = Files::ReadText(folder / "bom.xml");
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(text.value, "<a/>");
    auto bytes = Files::ReadBytes(folder / "bom.xml");
    ASSERT_TRUE(bytes.Ok());
    // Three bytes of byte order mark and four of "<a/>".
    EXPECT_EQ(bytes.value.size(), 7u);
}

TEST_F(FilesTest, ReadsOfMissingOrNonFilePathsFail) {
    auto missing = Files::ReadText(folder / "missing.json");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.status.code, IoCode::NotFound);
    EXPECT_NE(missing.status.message.find("missing.json"), std::string::npos);

    // The folder does exist, so the answer is IoError and not NotFound.
    auto dir = Files::ReadBytes(folder.Path());
    EXPECT_FALSE(dir.Ok());
    EXPECT_EQ(dir.status.code, IoCode::IoError);
}

TEST_F(FilesTest, ReadsOverTheirBoundFailWithoutReading) {
    TempFolder::WriteRaw(folder / "big.xml", std::string(4096, 'x'));
    // The bound is inclusive: 4096 bytes are refused under a bound of 4095 and read under one of
    // 4096. A refusal returns no partial text, and its message names the file and the bound.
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
    // The old content is much longer than the new, so writing over it in place without cutting it
    // off would leave 998 of the x's behind "{}".
    TempFolder::WriteRaw(file, std::string(1000, 'x'));
    ASSERT_TRUE(Files::WriteTextAtomic(file, "{}"));
    EXPECT_EQ(TempFolder::ReadRaw(file), "{}");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(FilesTest, FailedReplaceReturnsFalseAndKeepsTheOldFile) {
    const auto file = folder / "slot.json";
    ASSERT_TRUE(Files::WriteTextAtomic(file, "old"));

    // The switch lets the temporary be written and then fails the write, so the target has not
    // been touched yet when the error comes back.
    Files::SetFailBeforeRenameForTesting(true);
    EXPECT_FALSE(Files::WriteTextAtomic(file, "new"));
    Files::SetFailBeforeRenameForTesting(false);
    EXPECT_EQ(TempFolder::ReadRaw(file), "old");

    // A rename that the file system refuses (the target is a folder) cleans up after itself.
    std::filesystem::create_directory(folder / "taken");
    // Counted only now because the write failed by the switch above leaves its temporary in the
    // folder. A refused rename, unlike that one, has to remove its own.
    const int before = folder.EntryCount();
    auto status = Files::WriteTextAtomic(folder / "taken", "data");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.code, IoCode::IoError);
    EXPECT_EQ(folder.EntryCount(), before);

    // Missing parent folders are not made on the way; the write just fails.
    EXPECT_FALSE(Files::WriteTextAtomic(folder / "no" / "such" / "folder.json", "data"));
}

TEST_F(FilesTest, ExclusiveCreateNeverOverwrites) {
    const auto file = folder / "Save1.sav";
    const std::string first = "first";
    ASSERT_TRUE(Files::CreateExclusive(file, std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size())));
    // Empty content makes a wrong overwrite plain to see: the file would then read as nothing
    // instead of "first".
    auto second = Files::CreateExclusive(file, {});
    EXPECT_FALSE(second);
    EXPECT_EQ(second.code, IoCode::AlreadyExists);
    EXPECT_EQ(TempFolder::ReadRaw(file), "first");
}

TEST_F(FilesTest, ExclusiveCreateOfAFreeNameWritesTheWholeFileAndLeavesNoTemporary) {
    const auto file = folder / "Save1.sav";
    const std::string content(100000, 's');
    ASSERT_TRUE(Files::CreateExclusive(file, AsBytes(content)));
    EXPECT_EQ(TempFolder::ReadRaw(file), content);
    EXPECT_EQ(folder.EntryCount(), 1);  // the temporary's second name is gone

    // Empty content is no error: the name is claimed and the file has no bytes.
    ASSERT_TRUE(Files::CreateExclusive(folder / "Empty.sav", {}));
    EXPECT_EQ(TempFolder::ReadRaw(folder / "Empty.sav"), "");
}

TEST_F(FilesTest, ExclusiveCreateOfATakenNameChangesNothing) {
    TempFolder::WriteRaw(folder / "Save1.sav", "earlier save");
    std::filesystem::create_directory(folder / "Save2.sav");
    // A link to nothing. A check with exists() follows the link and calls the name free, yet the
    // link itself holds it, so the create has to refuse.
    std::filesystem::create_symlink(folder / "nowhere", folder / "Save3.sav");
    const int before = folder.EntryCount();
    for (const char* name : {"Save1.sav", "Save2.sav", "Save3.sav"}) {
        // A file, a folder and a dangling link all give the same code, and the message names the
        // target that was taken.
        auto status = Files::CreateExclusive(folder / name, AsBytes("new save"));
        EXPECT_EQ(status.code, IoCode::AlreadyExists) << name << ": " << status.message;
        EXPECT_NE(status.message.find(name), std::string::npos);
    }
    EXPECT_EQ(TempFolder::ReadRaw(folder / "Save1.sav"), "earlier save");
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));  // not written through the link
    EXPECT_EQ(folder.EntryCount(), before);

    // A missing parent folder is told apart from a taken name.
    EXPECT_EQ(Files::CreateExclusive(folder / "no" / "folder.sav", AsBytes("x")).code, IoCode::NotFound);
    // Appending "" leaves a path that ends in a separator and has no file name, which is refused
    // before anything is written.
    EXPECT_EQ(Files::CreateExclusive(folder / "", AsBytes("x")).code, IoCode::InvalidName);
    EXPECT_EQ(folder.EntryCount(), before);
}

// Every writer has its whole temporary on disk before any of them claims the name, so the claim
// itself is what decides.
TEST_F(FilesTest, ConcurrentExclusiveCreatesOfOneNameHaveExactlyOneWinner) {
    constexpr int Writers = 6;
    const auto file = folder / "Save1.sav";
    // The count must equal the number of threads. Each writer waits in the hook until all six have
    // arrived, so a writer that failed before reaching the hook would leave the others waiting for
    // good.
    std::latch allWritten(Writers);
    // The hook refers to the local latch. Joining the threads below ends all use of it before it
    // goes out of scope, and TearDown drops the hook afterwards.
    Files::SetBeforeRenameHookForTesting(
        [&](const std::filesystem::path&, std::span<const std::uint8_t>) { allWritten.arrive_and_wait(); });
    // Starting from IoError, a writer that stored no result shows up as a failure. The vector
    // keeps its size while the threads run and each thread writes only its own element, so no lock
    // is needed.
    std::vector<IoCode> codes(Writers, IoCode::IoError);
    std::vector<std::string> contents;
    // Writer 0 writes only 'a', writer 1 only 'b' and so on up to 'f', so a file mixed from two
    // writers could equal none of these texts. The vector is filled before the first thread
    // starts, as growing it later could move the strings under their readers.
    for (int i = 0; i < Writers; ++i) contents.push_back(std::string(50000, static_cast<char>('a' + i)));
    std::vector<std::thread> threads;
    // The index is captured by value; by reference, a thread could see it after the loop has moved
    // on.
    for (int i = 0; i < Writers; ++i)
        threads.emplace_back([&, i] { codes[i] = Files::CreateExclusive(file, AsBytes(contents[i])).code; });
    for (auto& t : threads) t.join();

    int winner = -1;
    for (int i = 0; i < Writers; ++i) {
        if (codes[i] == IoCode::Ok) {
            EXPECT_EQ(winner, -1) << "two writers won";
            winner = i;
        } else {
            EXPECT_EQ(codes[i], IoCode::AlreadyExists) << "writer " << i;
        }
    }
    ASSERT_NE(winner, -1);
    EXPECT_EQ(TempFolder::ReadRaw(file), contents[winner]);
    // Only the winner's file is left, so the five losers have removed their temporaries.
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(FilesTest, AnInterruptedExclusiveCreateLeavesTheNameFree) {
    const auto file = folder / "Save1.sav";
    // Stops the create at its most delicate point: the content is in the temporary, but the name
    // is not claimed yet.
    Files::SetFailBeforeRenameForTesting(true);
    EXPECT_EQ(Files::CreateExclusive(file, AsBytes("half")).code, IoCode::IoError);
    Files::SetFailBeforeRenameForTesting(false);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The leftover stays on disk, under a name that does not stand in the way of the second
    // create.
    EXPECT_EQ(TemporariesOf(folder.Path(), "Save1.sav").size(), 1u);

    ASSERT_TRUE(Files::CreateExclusive(file, AsBytes("whole")));
    EXPECT_EQ(TempFolder::ReadRaw(file), "whole");
}

// Pids come round again, so an earlier process may have left a temporary under exactly the name
// this one picks next.
TEST_F(FilesTest, ALeftoverUnderTheNextTemporaryNameDoesNotBlockAWrite) {
    // Filled by a probe write: the hook runs while the probe's temporary is on disk, which is the
    // one moment its name can be read from the folder.
    std::string seen;
    Files::SetBeforeRenameHookForTesting([&](const std::filesystem::path&, std::span<const std::uint8_t>) {
        seen = TemporariesOf(folder.Path(), "Save1.sav").at(0);
    });
    ASSERT_TRUE(Files::WriteTextAtomic(folder / "Save1.sav", "probe"));
    Files::SetBeforeRenameHookForTesting({});
    // The probe has taken the target name, and the exclusive create below would answer
    // AlreadyExists if it stayed.
    ASSERT_TRUE(Files::Delete(folder / "Save1.sav"));
    // ".Save1.sav.<pid>-<n>.tmp": plant the next few n.
    const std::size_t dash = seen.rfind('-');
    const std::string stem = seen.substr(0, dash + 1);
    // From ".Save1.sav.4321-7.tmp" the last dash gives the stem ".Save1.sav.4321-", and stoul
    // reads 7 and stops at the dot. The loop then plants leftovers numbered 8, 9 and 10.
    const unsigned long n = std::stoul(seen.substr(dash + 1));
    for (unsigned long next = n + 1; next <= n + 3; ++next)
        TempFolder::WriteRaw(folder / (stem + std::to_string(next) + ".tmp"), "leftover");

    // The create has to get past the planted names, and the file must hold its own content, not
    // that of a leftover.
    auto created = Files::CreateExclusive(folder / "Save1.sav", AsBytes("new save"));
    ASSERT_TRUE(created) << created.message;
    EXPECT_EQ(TempFolder::ReadRaw(folder / "Save1.sav"), "new save");
}

TEST_F(FilesTest, ListingsNeverShowATemporaryEvenOfALiveWriter) {
    // The parent process is still running and is not this one, so its pid makes the file look like
    // another program's write in progress.
    const std::string live = ".Save2.sav." + std::to_string(::getppid()) + "-0.tmp";
    TempFolder::WriteRaw(folder / live, "being written");
    TempFolder::WriteRaw(folder / "Save1.sav", "x");
    // By plain wildcard rules each of these patterns matches the temporary's name, so it must be
    // the listing itself that leaves the file out.
    for (const char* pattern : {"*", ".*", "*.tmp", "*Save2*"}) {
        auto listed = Files::List(folder.Path(), pattern);
        ASSERT_TRUE(listed.Ok());
        for (const auto& path : listed.value) EXPECT_NE(path, (folder / live).generic_string()) << pattern;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / live));  // a running writer's file is not swept
}

struct KillCase {
    const char* name;
    bool create;  // a new save by exclusive create, else a replace of the preferences
};

// Needs no TearDown: the kill switch is set only in the forked child, whose copy of it dies with
// the child.
class FilesKillTest : public ::testing::TestWithParam<KillCase> {
protected:
    TempFolder folder;
};

// The child dies mid-write as a phone killing the app would; the parent checks what is left.
TEST_P(FilesKillTest, AKillHalfwayThroughAWriteLeavesEveryEarlierFileAsItWas) {
    const KillCase& c = GetParam();
    const std::string earlierSave = "earlier save \x01\x02";
    const std::string oldPrefs = "{\"volume\": 1}";
    TempFolder::WriteRaw(folder / "Save1.sav", earlierSave);
    TempFolder::WriteRaw(folder / "prefs.json", oldPrefs);
    // In the create case the target does not exist yet; in the replace case it holds the old
    // preferences, which must survive.
    const std::string target = c.create ? "Save2.sav" : "prefs.json";
    const std::string content(10000, 'n');

    // fork copies output that is buffered but not yet written, and it would appear twice if the
    // child flushed its copy too.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child must leave through _exit. A failed ASSERT would only return from this body,
        // and the child would go on running the test program beside its parent; _exit also runs no
        // destructors, so `folder` is not torn down here. Exit code 2 means the unmatched write
        // failed, 0 that the kill never came.
        Files::SetKillDuringNextWriteForTesting(c.create ? "Save*.sav" : "prefs.*");
        // A write the pattern does not match goes through.
        if (!Files::WriteTextAtomic(folder / "notes.txt", "notes")) ::_exit(2);
        const auto path = folder / target;
        // The result is dropped because the process is expected to die inside the call.
        if (c.create) (void)Files::CreateExclusive(path, AsBytes(content));
        else (void)Files::WriteTextAtomic(path, content);
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its pid would still exist as a zombie, and the
    // checks below could run before the write was cut off.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed; exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(TempFolder::ReadRaw(folder / "notes.txt"), "notes");
    EXPECT_EQ(TempFolder::ReadRaw(folder / "Save1.sav"), earlierSave);
    EXPECT_EQ(TempFolder::ReadRaw(folder / "prefs.json"), oldPrefs);
    EXPECT_FALSE(c.create && std::filesystem::exists(folder / "Save2.sav"));
    const auto leftovers = TemporariesOf(folder.Path(), target);
    ASSERT_EQ(leftovers.size(), 1u);
    // The kill falls after half of the content, so the temporary holds 10000 / 2 = 5000 bytes. The
    // full size would mean the write had not been interrupted.
    EXPECT_EQ(std::filesystem::file_size(folder / leftovers[0]), content.size() / 2);

    auto listed = Files::List(folder.Path(), "*");
    ASSERT_TRUE(listed.Ok());
    // The order is by byte value, so the capital 'S' comes before 'n' and 'p'. The half-written
    // temporary must not appear.
    const std::vector<std::string> expected = {(folder / "Save1.sav").generic_string(),
                                               (folder / "notes.txt").generic_string(),
                                               (folder / "prefs.json").generic_string()};
    EXPECT_EQ(listed.value, expected);

    // The same write is done again, this time in the parent, where no kill is set. For the new
    // save this also proves that the broken attempt did not use up its name.
    const auto path = folder / target;
    ASSERT_TRUE(c.create ? Files::CreateExclusive(path, AsBytes(content)) : Files::WriteTextAtomic(path, content));
    EXPECT_EQ(TempFolder::ReadRaw(path), content);
}

INSTANTIATE_TEST_SUITE_P(Writes, FilesKillTest,
                         ::testing::Values(KillCase{"NewSave", true}, KillCase{"PreferencesReplace", false}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, ListMatchesThePatternOnFilesOnlySortedByName) {
    // The pattern has to cover the whole name, so "*.sav" skips "Save3.sav.bak". The files are
    // made out of order, so that the sorting shows.
    for (const char* name : {"Save2.sav", "Save1.sav", "notes.txt", "Save3.sav.bak", ".Save4.sav.1-0.tmp"})
        TempFolder::WriteRaw(folder / name, "x");
    std::filesystem::create_directory(folder / "dir.sav");

    auto listed = Files::List(folder.Path(), "*.sav");
    ASSERT_TRUE(listed.Ok());
    ASSERT_EQ(listed.value.size(), 2u);
    EXPECT_EQ(listed.value[0], (folder / "Save1.sav").generic_string());
    EXPECT_EQ(listed.value[1], (folder / "Save2.sav").generic_string());

    // '?' stands for one character and '*' also for none, so this finds Save1.sav, Save2.sav and
    // Save3.sav.bak. The temporary begins with a dot and does not match the 'S'.
    EXPECT_EQ(Files::List(folder.Path(), "Save?.sav*").value.size(), 3u);
    EXPECT_EQ(Files::List(folder / "missing", "*").status.code, IoCode::NotFound);
}

TEST_F(FilesTest, ListingAFolderSweepsOnlyTheLeftoversOfWritersThatAreGone) {
    // A file to plant, and whether the listing has to remove it.
    struct Entry {
        std::string name;
        bool swept;
    };
    // To be swept, a name needs a leading dot, a target name, a pid of digits, a dash, a number
    // and ".tmp", and the pid must belong to no running process. The entries kept for their form
    // lack the pid part, the leading dot, an all-digit pid ("12a") or the target name. The twenty
    // nines overflow 64 bits and must count as a writer that is gone.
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
    // This leftover carries the pid of a running process, this one, and is still to be swept,
    // because the write it belongs to has ended.
    EXPECT_FALSE(Files::WriteTextAtomic(folder / "Save3.sav", "new"));
    Files::SetFailBeforeRenameForTesting(false);
    std::filesystem::create_directory(folder / ".dir.999999999-0.tmp");  // folders are never touched

    // Created just before the listing, so it records what the sweep reports and not the failed
    // write above.
    LogCapture logs;
    auto listed = Files::List(folder.Path(), "*.sav");
    ASSERT_TRUE(listed.Ok());
    // Only Save1.sav: the write of Save3.sav never reached its rename.
    EXPECT_EQ(listed.value.size(), 1u);
    for (const Entry& e : entries) EXPECT_EQ(std::filesystem::exists(folder / e.name), !e.swept) << e.name;
    EXPECT_TRUE(std::filesystem::exists(folder / ".dir.999999999-0.tmp"));
    EXPECT_EQ(folder.EntryCount(), 7);  // the six kept files and the folder: our own leftover went too
    // Three of the planted entries and the one from this process's own failed write.
    EXPECT_TRUE(logs.Contains("removed 4 leftover temporary file(s)"));
}

TEST_F(FilesTest, SweepOfOneFileLeavesTheTemporariesOfOthers) {
    TempFolder::WriteRaw(folder / ".Settings.xml.999999999-0.tmp", "x");
    TempFolder::WriteRaw(folder / ".UserInputs.xml.999999999-0.tmp", "x");
    // The result is the number of files removed. A second run finds nothing left, and a missing
    // folder gives 0 rather than an error.
    EXPECT_EQ(Files::SweepTemporaries(folder.Path(), "Settings.xml"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / ".UserInputs.xml.999999999-0.tmp"));
    EXPECT_EQ(Files::SweepTemporaries(folder.Path(), "Settings.xml"), 0);
    EXPECT_EQ(Files::SweepTemporaries(folder / "missing"), 0);
}

TEST_F(FilesTest, DeleteAndDirectories) {
    const auto file = folder / "a.txt";
    TempFolder::WriteRaw(file, "x");
    EXPECT_TRUE(Files::Delete(file));
    // Deleting twice is reported, so a caller can tell a file it removed from one that was not
    // there.
    EXPECT_EQ(Files::Delete(file).code, IoCode::NotFound);
    EXPECT_FALSE(Files::Exists(file));

    ASSERT_TRUE(Files::CreateDirectories(folder / "Data" / "SavedGame"));
    EXPECT_TRUE(Files::DirectoryExists(folder / "Data" / "SavedGame"));
    EXPECT_TRUE(Files::CreateDirectories(folder / "Data"));  // already there is fine
    // A plain file holds the name, so no folder can be made there; only an existing folder counts
    // as success.
    TempFolder::WriteRaw(folder / "plain", "x");
    EXPECT_FALSE(Files::CreateDirectories(folder / "plain"));
}

TEST(Paths, UseRootPutsEveryFolderUnderTheRoot) {
    TempFolder root;
    // These paths are settings of the whole process, so the present ones are kept here and put
    // back at the end for the tests that run later.
    const std::string data = engine::Paths::DataFolder();
    const std::string docs = engine::Paths::DocumentsFolder();
    const std::string temp = engine::Paths::TemporaryFolder();

    ASSERT_TRUE(engine::Paths::UseRoot(root.Path()));
    EXPECT_EQ(engine::Paths::DataFolder(), (root / "Data").generic_string());
    EXPECT_EQ(engine::Paths::DocumentsFolder(), (root / "Documents").generic_string());
    EXPECT_EQ(engine::Paths::TemporaryFolder(), (root / "Temp").generic_string());
    EXPECT_TRUE(Files::DirectoryExists(engine::Paths::DataFolder()));

    // Both trailing slashes are dropped, so the folder reads ".../Other" and joins cleanly with
    // further names.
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
