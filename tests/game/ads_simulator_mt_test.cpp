// The desktop ads simulator on the wall clock: its own thread answers after a second of real
// time, through the native methods, and the engine thread picks the answers up.
#include <chrono>
#include <thread>

#include "ads/KippoAdServiceX.h"
#include "ads_fixture.h"
#include "desktop/AdsSimulator.h"

namespace {

using desktop::AdsMode;
using desktop::AdsSimulator;
using dokkly::KippoAdServiceX;

class AdsSimulatorOnWallClock : public adstest::AdsPlatform {};

TEST_F(AdsSimulatorOnWallClock, ItsThreadAnswersAfterOneSecondOfRealTime) {
    using Clock = std::chrono::steady_clock;
    AdsSimulator simulator(AdsMode::Simulate, AdsSimulator::Clock::Wall);
    registerPlatform([&](const eng::java::JavaCall& call) { simulator.onPlatformCall(call); });
    KippoAdServiceX& ads = *KippoAdServiceX::sharedKippoAdServiceX();
    ads.NAS_Initialize();
    const auto asked = Clock::now();
    ads.NAS_InitBanner();
    ads.NAS_InitAllInterstitial("game_start");

    // Frames of the engine thread until both interstitials are ready (or five seconds pass).
    while (ads.readyNetworks("game_start").size() < 2 &&
           Clock::now() - asked < std::chrono::seconds(5)) {
        eng::EngineThreadQueue::shared().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto waited = Clock::now() - asked;
    EXPECT_EQ(ads.readyNetworks("game_start"), (KippoAdServiceX::NetworkList{6, 17}));
    EXPECT_GE(waited, std::chrono::milliseconds(990));
    EXPECT_EQ(simulator.pendingAnswers(), 0u);
    EXPECT_EQ(ads.bannerIndex(), 0u);
}

TEST_F(AdsSimulatorOnWallClock, StoppingDropsAnswersNotYetSent) {
    {
        AdsSimulator simulator(AdsMode::Fail, AdsSimulator::Clock::Wall);
        registerPlatform([&](const eng::java::JavaCall& call) { simulator.onPlatformCall(call); });
        KippoAdServiceX::sharedKippoAdServiceX()->NAS_Initialize();
        KippoAdServiceX::sharedKippoAdServiceX()->NAS_InitBanner();
        EXPECT_EQ(simulator.pendingAnswers(), 1u);
    }
    EXPECT_EQ(eng::EngineThreadQueue::shared().pending(), 0u);
}

}  // namespace
