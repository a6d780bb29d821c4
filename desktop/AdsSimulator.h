// AdsSimulator: the ad networks of the desktop platform side (`--ads off|simulate|fail`).
//
// The desktop platform side hands it every static call the game makes into Java (onPlatformCall,
// from its LocalJvm handlers). It answers each ad request the way a network kit would, through
// the AdsHandler native methods (jni/AdsHandlerNatives.h), one second after the request:
//   simulate: an interstitial request gets "interstitialReady" for that network and placement,
//             a banner request "bannerLoaded" for that network;
//   fail:     "interstitialFailedToLoad" and "bannerFailedToLoad" instead;
//   off:      no answer (the calls are only seen).
// Requests: Chartboost "cacheInterstitial", DriverDigital "cacheDigitalVideoAds", Heyzap
// "initHZInterstitial" / "initHZIncentivizedAd" (interstitials); AdMob "adMobInitializeBanner",
// Leadbolt "startLeadBoltServices", InMobi "IM_InitBanner" (banners). A request call does not
// always name its placement, so the placement is the one of the "Ad Requested" analytics event
// ("Interstitial <network> <placement>") that the mediation sends right before each request.
// A show call (Chartboost "showInterstitial", "presentDigitalVideoAds",
// "adMobPresentInterstaial", "showHZInterstitial", "showHZIncentivizedAd") followed by its
// "Ad Show Call" event is a shown interstitial: it is logged ("ads simulator: interstitial shown
// | Network: <name> | Placement: <placement>", so the trace has it) and the shown callback runs
// (the windowed program draws its test card there).
//
// The second is measured by one of two clocks:
//   Clock::Wall  a thread of its own sleeps one second of real time and calls the natives with
//                its own JNIEnv (the windowed program, which runs in real time);
//   Clock::Game  advance(dt) counts game time and sends what is due from the calling thread (the
//                headless runner and tests, which step time faster than the wall clock, and want
//                repeatable runs).
// Either way the natives post to the engine-thread queue, so the mediation sees the answers at
// a later frame. Depends on eng::java (Java.h, LocalJvm.h's JavaCall), the game's
// KippoAdServiceX (network names), the AdsHandler natives and Options.h (the mode).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/Options.h"
#include "engine/java/LocalJvm.h"

namespace desktop {

class AdsSimulator {
public:
    using Mode = AdsMode;
    enum class Clock { Wall, Game };

    // Seconds between a request and its answer.
    static constexpr double kAnswerDelay = 1.0;

    // With Clock::Wall the answering thread starts here. The natives it calls reach the VM that
    // eng::java holds, so the LocalJvm must outlive the simulator.
    AdsSimulator(Mode mode, Clock clock);
    // Stops the answering thread; answers not yet sent are dropped.
    ~AdsSimulator();
    AdsSimulator(const AdsSimulator&) = delete;
    AdsSimulator& operator=(const AdsSimulator&) = delete;

    Mode mode() const { return mode_; }

    // One static call the game made into Java (every class; calls that are not about ads are
    // ignored). Call it from the platform side's handlers, on the thread that made the call:
    // the engine thread, which is the only thread that may call it.
    void onPlatformCall(const eng::java::JavaCall& call);

    // Clock::Game: moves the simulator's clock on by `seconds` and sends the answers now due,
    // through the natives, on the calling thread. Does nothing with Clock::Wall.
    void advance(double seconds);

    // Runs on the thread of the show call (the engine thread) for each shown interstitial.
    using ShownCallback = std::function<void(int networkId, const std::string& placement)>;
    void setShownCallback(ShownCallback callback);

    // Answers waiting for their second.
    size_t pendingAnswers() const;

    // The platform-side ad methods the game calls (class, method, JNI signature), for a platform
    // side that registers its methods one by one.
    struct Method {
        const char* classPath;
        const char* name;
        const char* signature;
    };
    static const std::vector<Method>& adMethods();

    // The call as it may be written to a trace or a log: the Chartboost application signature
    // (a secret) replaced by "<secret>". Every other call is returned unchanged.
    static eng::java::JavaCall redactedForTrace(const eng::java::JavaCall& call);

private:
    enum class Answer { InterstitialReady, InterstitialFailed, BannerLoaded, BannerFailed };
    struct Pending {
        double due;  // seconds on the simulator's clock (Game) or steady-clock seconds (Wall)
        Answer answer;
        int networkId;
        std::string placement;
    };

    std::string takeRequestedPlacement(int networkId);
    void requestInterstitial(int networkId, std::string placement);
    void requestBanner(int networkId);
    void schedule(Answer answer, int networkId, std::string placement);
    double now() const;
    static void send(const Pending& pending);
    void runThread();

    const Mode mode_;
    const Clock clock_;
    ShownCallback shown_;
    // The placement of the latest "Ad Requested" event per network, and the network of the
    // latest show call (waiting for its "Ad Show Call" event).
    std::map<int, std::string> requestedPlacement_;
    std::optional<int> showing_;

    mutable std::mutex mutex_;  // guards pending_, gameTime_ and stopping_
    std::condition_variable wake_;
    std::vector<Pending> pending_;
    double gameTime_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace desktop
