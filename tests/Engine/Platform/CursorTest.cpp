/*
 * Checks how the cursor's lock mode and visibility read back on desktop and on phone. Each write
 * goes to the shared cursor, which keeps the requested mode, while the installed application's
 * platform decides what a read returns. The simulator behind it exposes the requested mode and the
 * list of writes.
 */
#include "Engine/Platform/Application.h"
#include "Engine/Platform/CursorSimulator.h"
#include "Engine/Platform/SimulatedApplication.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Lock = engine::Cursor::LockMode;

class CursorTest : public testhost::EngineTest {
protected:
    // Replaces only the application; the cursor and what was written to it stay as they were.
    void UsePlatform(const char* name) {
        auto app = std::make_unique<engine::SimulatedApplication>();
        app->Configure().platformName = name;
        engine::Application::Install(std::move(app));
    }
    engine::CursorSimulator& Sim() { return dynamic_cast<engine::CursorSimulator&>(engine::Cursor::Instance()); }
};

TEST_F(CursorTest, TheDesktopHonoursEveryWrite) {
    UsePlatform("Windows");
    engine::Cursor& cursor = engine::Cursor::Instance();
    EXPECT_EQ(cursor.lockState(), Lock::None);
    EXPECT_TRUE(cursor.visible());
    // None comes last because it is also the starting mode: after Confined, reading it back proves
    // that the write took effect.
    for (Lock mode : {Lock::Locked, Lock::Confined, Lock::None}) {
        cursor.SetLockState(mode);
        EXPECT_EQ(cursor.lockState(), mode) << engine::LockModeName(mode);
    }
    cursor.SetVisible(false);
    EXPECT_FALSE(cursor.visible());
    EXPECT_EQ(Sim().calls(), (std::vector<std::string>{"lockState Locked", "lockState Confined", "lockState None",
                                                       "visible false"}));
    EXPECT_TRUE(logs.Contains("[Cursor] visible false")) << logs.Dump();
}

TEST_F(CursorTest, ThePhoneAlwaysReadsLockedButKeepsTheWrite) {
    UsePlatform("Android");
    engine::Cursor& cursor = engine::Cursor::Instance();
    EXPECT_EQ(cursor.lockState(), Lock::Locked) << "before any write";
    cursor.SetLockState(Lock::None);
    EXPECT_EQ(cursor.lockState(), Lock::Locked);
    // The phone changes what is read, not what is stored, so the request survives behind the
    // Locked answer.
    EXPECT_EQ(Sim().requestedLockState(), Lock::None);
    cursor.SetVisible(true);
    EXPECT_TRUE(cursor.visible()) << "visibility is honoured on the phone too";

    // The platform is read at each call.
    UsePlatform("Windows");
    // No write was made since the switch, so this None is the one requested on the phone.
    EXPECT_EQ(cursor.lockState(), Lock::None);
}

TEST_F(CursorTest, AValueOutsideTheModesIsRefused) {
    UsePlatform("Windows");
    engine::Cursor::Instance().SetLockState(Lock::Locked);
    // The cast makes a value that none of the modes has; the refused write leaves Locked in place.
    engine::Cursor::Instance().SetLockState(static_cast<Lock>(7));
    EXPECT_EQ(engine::Cursor::Instance().lockState(), Lock::Locked);
    EXPECT_TRUE(logs.Contains("lockState 7 is not a lock mode")) << logs.Dump();
}

// Other tests here leave a locked mode or recorded writes behind, so this fails if cursor state is
// carried from test to test.
TEST_F(CursorTest, EachTestStartsWithAFreshCursor) {
    EXPECT_EQ(Sim().requestedLockState(), Lock::None);
    EXPECT_TRUE(Sim().calls().empty());
}

}  // namespace
