#include "Engine/Storage/AsyncFiles.h"

#include "Engine/Core/Dispatch.h"
#include "Engine/Storage/Files.h"

#include "tests/Engine/Storage/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AsyncFiles;
using engine::IoCode;
using engine::IoResult;
using engine::IoStatus;

class AsyncFilesTest : public ::testing::Test {
protected:
    // What the frame loop does between frames under the test host.
    static void Settle() {
        engine::Workers().WaitIdle();
        engine::MainThread().Drain();
    }
    void TearDown() override { engine::Files::SetBeforeRenameHookForTesting({}); }

    // Holds the write whose data starts with `marker` just before its rename, until Release().
    void HoldWrite(std::string marker) {
        engine::Files::SetBeforeRenameHookForTesting(
            [this, marker = std::move(marker)](const std::filesystem::path&, std::span<const std::uint8_t> data) {
                const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
                if (text.starts_with(marker) && !held.exchange(true)) released.get_future().wait();
            });
    }
    // Posted behind the requests: a worker reaches it only after finishing every job the pool
    // was given before it, so whatever the other worker could run has run by then.
    void ReleaseOnceTheOtherWorkerIsFree() {
        engine::Workers().Post([this] { released.set_value(); });
    }

    TempFolder folder;
    std::atomic<bool> held{false};
    std::promise<void> released;
};

// The first write is held in flight. With per-path queues nothing else on its path may start
// meanwhile; a pool without them would let the read see the old file and the later write be
// overwritten by the held one.
TEST_F(AsyncFilesTest, RequestsOnOnePathWaitForAWriteInFlight) {
    ASSERT_GE(engine::Workers().ThreadCount(), 2) << "the hold needs a second worker to release it";
    const auto file = folder / "UserInputs.xml";
    TempFolder::WriteRaw(file, "old");
    std::vector<std::string> completed;
    HoldWrite("first");
    AsyncFiles::WriteTextAtomic(file, "first" + std::string(100000, '.'), [&](IoStatus s) {
        EXPECT_TRUE(s.Ok()) << s.message;
        completed.push_back("write first");
    });
    AsyncFiles::ReadText(file, [&](IoResult<std::string> r) {
        ASSERT_TRUE(r.Ok()) << r.status.message;
        completed.push_back("read " + r.value.substr(0, 5));
    });
    AsyncFiles::WriteTextAtomic(file, "second", [&](IoStatus s) {
        EXPECT_TRUE(s.Ok()) << s.message;
        completed.push_back("write second");
    });
    ReleaseOnceTheOtherWorkerIsFree();
    Settle();

    EXPECT_TRUE(held);
    EXPECT_EQ(completed, (std::vector<std::string>{"write first", "read first", "write second"}));
    EXPECT_EQ(TempFolder::ReadRaw(file), "second");
}

TEST_F(AsyncFilesTest, ASweepNeverTakesTheTemporaryOfAWriteInFlight) {
    ASSERT_GE(engine::Workers().ThreadCount(), 2);
    const auto file = folder / "Save1.sav";
    TempFolder::WriteRaw(folder / ".Save1.sav.999999999-0.tmp", "leftover");
    IoStatus result = IoStatus::Failure(IoCode::IoError, "not run");
    HoldWrite("slot");
    AsyncFiles::WriteTextAtomic(file, "slot data", [&](IoStatus s) { result = s; });
    // The worker holding the write has its temporary on disk; sweep the folder meanwhile, on the
    // other worker, before letting the write go on to its rename.
    int swept = -1;
    engine::Workers().Post([&] {
        while (!held) std::this_thread::yield();
        swept = engine::Files::SweepTemporaries(folder.Path());
        released.set_value();
    });
    Settle();

    EXPECT_EQ(swept, 1);  // the leftover only
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(TempFolder::ReadRaw(file), "slot data");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(AsyncFilesTest, LastRequestedWriteWinsAndCompletionsComeInRequestOrder) {
    const auto file = folder / "UserInputs.xml";
    const auto other = folder / "Settings.xml";
    std::vector<int> completed;
    constexpr int Writes = 40;
    for (int i = 0; i < Writes; ++i) {
        // Early writes are the large ones, so a write that raced ahead would finish last.
        std::string text = std::to_string(i) + std::string(static_cast<std::size_t>((Writes - i) * 2000), '.');
        AsyncFiles::WriteTextAtomic(file, std::move(text), [&completed, i](IoStatus s) {
            EXPECT_TRUE(s.Ok()) << s.message;
            completed.push_back(i);
        });
    }
    // Requests to another path in between must not disturb the order of the first.
    for (int i = 0; i < Writes; ++i) AsyncFiles::WriteTextAtomic(other, "other " + std::to_string(i));
    Settle();

    ASSERT_EQ(completed.size(), static_cast<std::size_t>(Writes));
    for (int i = 0; i < Writes; ++i) EXPECT_EQ(completed[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(TempFolder::ReadRaw(file), std::to_string(Writes - 1) + std::string(2000, '.'));
    EXPECT_EQ(TempFolder::ReadRaw(other), "other " + std::to_string(Writes - 1));
    EXPECT_EQ(folder.EntryCount(), 2);  // no temporary file left behind
}

TEST_F(AsyncFilesTest, ReadRequestedAfterAWriteSeesTheWrite) {
    const auto file = folder / "slot.json";
    TempFolder::WriteRaw(file, "old");
    std::string seen;
    AsyncFiles::WriteTextAtomic(file, "new");
    AsyncFiles::ReadText(file, [&](IoResult<std::string> r) {
        ASSERT_TRUE(r.Ok());
        seen = r.value;
    });
    Settle();
    EXPECT_EQ(seen, "new");
}

TEST_F(AsyncFilesTest, FailedReadsReportFailureNotAnEmptySuccess) {
    IoResult<std::string> missing;
    IoResult<engine::Bytes> folderRead;
    bool missingDone = false, folderDone = false;
    AsyncFiles::ReadText(folder / "missing.json", [&](IoResult<std::string> r) {
        missing = std::move(r);
        missingDone = true;
    });
    AsyncFiles::ReadBytes(folder.Path(), [&](IoResult<engine::Bytes> r) {
        folderRead = std::move(r);
        folderDone = true;
    });
    Settle();
    ASSERT_TRUE(missingDone && folderDone);
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.status.code, IoCode::NotFound);
    EXPECT_NE(missing.status.message.find("missing.json"), std::string::npos);
    EXPECT_FALSE(folderRead.Ok());
    EXPECT_EQ(folderRead.status.code, IoCode::IoError);
}

TEST_F(AsyncFilesTest, CompletionRunsOnTheMainThreadOnlyWhenTheQueueIsDrained) {
    bool done = false;
    std::thread::id ranOn;
    AsyncFiles::WriteTextAtomic(folder / "a.txt", "x", [&](IoStatus s) {
        EXPECT_TRUE(s.Ok());
        done = true;
        ranOn = std::this_thread::get_id();
    });
    engine::Workers().WaitIdle();
    EXPECT_FALSE(done);
    engine::MainThread().Drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Requests on one name run in order, so the first create is the one that claims it.
TEST_F(AsyncFilesTest, ExclusiveCreateReportsWrittenNameTakenOrTheError) {
    const auto file = folder / "Save1.sav";
    auto bytes = [](std::string_view text) { return engine::Bytes(text.begin(), text.end()); };
    std::vector<IoStatus> statuses(3, IoStatus::Failure(IoCode::IoError, "not run"));
    AsyncFiles::CreateExclusive(file, bytes("first"), [&](IoStatus s) { statuses[0] = s; });
    AsyncFiles::CreateExclusive(file, bytes("second"), [&](IoStatus s) { statuses[1] = s; });
    AsyncFiles::CreateExclusive(folder / "missing" / "Save1.sav", bytes("x"), [&](IoStatus s) { statuses[2] = s; });
    Settle();

    EXPECT_EQ(statuses[0].code, IoCode::Ok) << statuses[0].message;
    EXPECT_EQ(statuses[1].code, IoCode::AlreadyExists);
    EXPECT_EQ(statuses[2].code, IoCode::NotFound);
    EXPECT_NE(statuses[2].message.find("missing/Save1.sav"), std::string::npos) << statuses[2].message;
    EXPECT_EQ(TempFolder::ReadRaw(file), "first");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(AsyncFilesTest, CreateDirectoriesThenListSeeEachOther) {
    const auto saves = folder / "Data" / "SavedGame";
    IoStatus made = IoStatus::Failure(IoCode::IoError, "not run");
    IoResult<std::vector<std::string>> listed;
    AsyncFiles::CreateDirectories(saves, [&](IoStatus s) { made = s; });
    Settle();
    ASSERT_TRUE(made.Ok()) << made.message;

    TempFolder::WriteRaw(saves / "Save1.sav", "x");
    TempFolder::WriteRaw(saves / "Save1.txt", "x");
    AsyncFiles::List(saves, "*.sav", [&](IoResult<std::vector<std::string>> r) { listed = std::move(r); });
    Settle();
    ASSERT_TRUE(listed.Ok());
    ASSERT_EQ(listed.value.size(), 1u);
    EXPECT_EQ(listed.value[0], (saves / "Save1.sav").generic_string());

    bool listFailed = false;
    AsyncFiles::List(folder / "missing", "*", [&](IoResult<std::vector<std::string>> r) { listFailed = !r.Ok(); });
    Settle();
    EXPECT_TRUE(listFailed);
}

}  // namespace
