// The desktop ads simulator on the game clock: it answers the mediation's requests one second
// later through the native methods, as the kits on a device would, and notices shown ads.
#include <memory>
#include <string>
#include <vector>

#include "ads/KippoAdServiceX.h"
#include "ads_fixture.h"
#include "desktop/AdsSimulator.h"
#include "dokkly/Services.h"

namespace {

using desktop::AdsMode;
using desktop::AdsSimulator;
using dokkly::KippoAdServiceX;
using Strings = std::vector<std::string>;
using List = KippoAdServiceX::NetworkList;

// Fixture that closes the loop between mediation and simulator: a request goes out as a platform
// call, the simulator holds an answer until its clock is due, sends it through the natives, and
// the drain hands it back to the mediation. A test calls start() first, since everything else
// relies on the simulator existing.
class AdsSimulatorOnGameClock : public adstest::AdsPlatform {
protected:
    void start(AdsMode mode) {
        simulator = std::make_unique<AdsSimulator>(mode, AdsSimulator::Clock::Game);
        // Records each show as network name and placement, for example "Chartboost game_end".
        simulator->setShownCallback([this](int network, const std::string& placement) {
            shown.push_back(std::string(KippoAdServiceX::getNetworkName(network)) + " " +
                            placement);
        });
        // The lambda follows the simulator pointer at each call, so the simulator has to be made
        // before the platform can be called and must stay alive while it can be.
        registerPlatform(
            [this](const eng::java::JavaCall& call) { simulator->onPlatformCall(call); });
    }
    // Makes five requests that get an answer: one banner, and two networks for each of the two
    // placements. The more-apps call adds none.
    void launch() {
        ads().NAS_Initialize();
        ads().NAS_InitBanner();
        ads().NAS_InitAllInterstitial("game_start");
        ads().NAS_InitAllInterstitial("game_end");
        ads().NAS_CB_InitMoreApps();
    }
    // One frame of `seconds`: the simulator's clock, then the engine thread's queue.
    void frame(double seconds) {
        // The clock moves first, so an answer falling due in this frame is posted in time for the
        // same frame's drain. The other way round it would arrive a frame late.
        simulator->advance(seconds);
        eng::EngineThreadQueue::shared().drain();
    }
    static KippoAdServiceX& ads() { return *KippoAdServiceX::sharedKippoAdServiceX(); }

    // Null until start() is called.
    std::unique_ptr<AdsSimulator> simulator;
    Strings shown;
};

TEST_F(AdsSimulatorOnGameClock, SimulateAnswersEveryRequestWithAReadyReportAfterOneSecond) {
    start(AdsMode::Simulate);
    launch();
    EXPECT_EQ(simulator->pendingAnswers(), 5u) << "the banner and four interstitials";
    // 59 frames of 1/60 add up to about 0.983 seconds, just short of the delay, so nothing may be
    // ready yet.
    for (int i = 0; i < 59; ++i) frame(1.0 / 60);
    EXPECT_TRUE(ads().readyNetworks("game_start").empty());
    // The 60th frame brings the sum to about 1.0, where rounding may leave it a hair short; the
    // 61st takes it clearly past.
    frame(1.0 / 60);
    frame(1.0 / 60);
    EXPECT_EQ(simulator->pendingAnswers(), 0u);
    EXPECT_EQ(ads().readyNetworks("game_start"), (List{6, 17}));
    EXPECT_EQ(ads().readyNetworks("game_end"), (List{6, 17}));
    EXPECT_EQ(ads().bannerIndex(), 0u) << "the banner loaded";

    // Each show takes the first network off its placement's list. The lists start as 6, 17, so
    // game_end shows Chartboost, and game_start shows Chartboost and then DriverDigital.
    ads().NAS_ShowInterstitial("game_end");
    ads().NAS_ShowInterstitial("game_start");
    ads().NAS_ShowInterstitial("game_start");
    EXPECT_EQ(shown, (Strings{"Chartboost game_end", "Chartboost game_start",
                              "DriverDigital game_start"}));
    EXPECT_EQ(
        logStartingWith("ads simulator: interstitial shown"),
        (Strings{"ads simulator: interstitial shown | Network: Chartboost | Placement: game_end",
                 "ads simulator: interstitial shown | Network: Chartboost | Placement: game_start",
                 "ads simulator: interstitial shown | Network: DriverDigital | Placement: "
                 "game_start"}));
    EXPECT_EQ(simulator->pendingAnswers(), 0u) << "a show is not a request";
}

TEST_F(AdsSimulatorOnGameClock, FailAnswersWithFailureReports) {
    start(AdsMode::Fail);
    launch();
    // A single step of exactly one second is enough, so an answer is due when the delay is
    // reached, not only once it is exceeded.
    frame(1.0);
    EXPECT_TRUE(ads().readyNetworks("game_start").empty());
    EXPECT_TRUE(ads().readyNetworks("game_end").empty());
    // Two networks for each of two placements make four failures; the banner's failure is not an
    // interstitial line and is checked through its index.
    EXPECT_EQ(logStartingWith("Kippo Ad Services | Ad Type: Interstistial | Method: Failed").size(),
              4u);
    EXPECT_EQ(ads().bannerIndex(), 1u) << "the banner failed";
    ads().NAS_ShowInterstitial("game_start");
    EXPECT_TRUE(shown.empty());
}

TEST_F(AdsSimulatorOnGameClock, OffAnswersNothing) {
    start(AdsMode::Off);
    launch();
    EXPECT_EQ(simulator->pendingAnswers(), 0u);
    // Twice the delay, so a late answer would have shown up. The banner index stays at 0 because
    // no failure was reported.
    frame(2.0);
    EXPECT_TRUE(ads().readyNetworks("game_start").empty());
    EXPECT_EQ(ads().bannerIndex(), 0u);
}

TEST_F(AdsSimulatorOnGameClock, OtherNetworksAndPlacementsAreAnsweredForTheirOwnPlacement) {
    start(AdsMode::Simulate);
    ads().NAS_Initialize();
    // Priorities are set after NAS_Initialize and before the requests, so the requests go to these
    // networks.
    ads().setPlacementPriorities("game_incentive", {5});
    ads().setPlacementPriorities("game_mid", {5, 6});
    ads().setBannerPriorities({2, 4});
    ads().NAS_InitAllInterstitial("game_incentive");
    ads().NAS_InitAllInterstitial("game_mid");
    ads().NAS_InitBanner();
    frame(1.0);
    EXPECT_EQ(ads().readyNetworks("game_incentive"), (List{5}));
    EXPECT_EQ(ads().readyNetworks("game_mid"), (List{5, 6}));
    ads().NAS_ShowInterstitial("game_incentive");
    ads().NAS_ShowInterstitial("game_mid");
    // One show each: game_mid had 5 and 6 ready and showed 5, the first, which is Heyzap.
    EXPECT_EQ(shown, (Strings{"Heyzap game_incentive", "Heyzap game_mid"}));
}

TEST_F(AdsSimulatorOnGameClock, TheTraceCopyOfACallHidesTheChartboostSignature) {
    using eng::java::JavaCall;
    // Built in the order class path, method name, JNI signature, arguments, as the mediation's
    // call would look with the real signature text in it.
    const JavaCall secret{adstest::kChartboost,
                          "setAppSignature",
                          "(Ljava/lang/String;)V",
                          {std::string(dokkly::services::chartboostAppSignature)}};
    EXPECT_EQ(adstest::describe(AdsSimulator::redactedForTrace(secret)),
              "ChartboostBridge.setAppSignature(<secret>)");
    // The counterpart: another setter of the same class keeps its argument, so the hiding must not
    // spread to every Chartboost call.
    const JavaCall plain{
        adstest::kChartboost, "setAppId", "(Ljava/lang/String;)V", {std::string("abc")}};
    EXPECT_EQ(adstest::describe(AdsSimulator::redactedForTrace(plain)),
              "ChartboostBridge.setAppId(abc)");

    // The methods it offers for registration are the ones the mediation calls.
    for (const auto& m : AdsSimulator::adMethods()) {
        // A method counts as known only if class path, name and signature all match one entry; the
        // left side is made a std::string so that characters are compared, not pointers.
        bool known = false;
        for (const auto& p : adstest::platformMethods()) {
            known |= std::string(m.classPath) == p.classPath && std::string(m.name) == p.name &&
                     std::string(m.signature) == p.signature;
        }
        EXPECT_TRUE(known) << m.name;
    }
    // The loop shows that nothing extra is offered; the sizes show that just one platform method
    // is left out, provided neither list repeats an entry. A new ad method therefore has to go
    // into both lists.
    EXPECT_EQ(AdsSimulator::adMethods().size() + 1, adstest::platformMethods().size())
        << "all but GASendEvent, which is the analytics' own";
}

}  // namespace
