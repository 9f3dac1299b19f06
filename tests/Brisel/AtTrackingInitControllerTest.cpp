/*
 * Checks that the controller adds one listener to the tracking event when its object starts and
 * takes it away when the object is destroyed.
 */
#include "Brisel/AtTrackingInitController.h"
#include "Sdk/Ads/AdsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

class AtTrackingInitControllerTest : public testhost::EngineTest {};

TEST_F(AtTrackingInitControllerTest, ListensToTheTrackingRequestWhileItExists) {
    NewScene();
    // The event outlives the test's objects, so the counts are compared with this starting value,
    // not with zero.
    const int before = Brisel::Sdk::AdsManager::OnShowAtTracking().Count();
    engine::GameObject* holder = Spawn("Tracking");
    holder->AddComponent<Brisel::AtTrackingInitController>();
    Step();
    EXPECT_EQ(Brisel::Sdk::AdsManager::OnShowAtTracking().Count(), before + 1);
    Brisel::Sdk::AdsManager::OnShowAtTracking().Invoke();  // the empty answer does nothing
    engine::Runtime::Get().Destroy(holder);
    Step();
    EXPECT_EQ(Brisel::Sdk::AdsManager::OnShowAtTracking().Count(), before);
}

}  // namespace
