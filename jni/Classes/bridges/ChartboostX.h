// ChartboostX: our layer over the Chartboost kit, whose Java bridge class fronts the Chartboost
// SDK on the platform side. Calls go to static methods of that class ("setAppId", "install",
// "cacheInterstitial" ...); a missing Java method makes a call do nothing. The kit's callbacks
// come back as native methods of the same class (jni/ChartboostNatives.cpp) and go to the
// delegate when one is installed; without one every question is answered yes and every event is
// ignored. Readiness reaches the ad mediation through AdsHandler's "interstitialReady", not here.
#pragma once

#include <atomic>
#include <string>

// Receives the kit's callbacks. Questions ("should...") are asked on the platform thread that
// called the native method and must answer at once, so they must be safe on any thread; events
// ("did...") arrive on the engine thread. The defaults answer yes and ignore events.
class ChartboostXDelegate {
public:
    virtual ~ChartboostXDelegate() = default;

    virtual bool shouldRequestInterstitial(const std::string& /*location*/) { return true; }
    virtual bool shouldDisplayInterstitial(const std::string& /*location*/) { return true; }
    virtual void didCacheInterstitial(const std::string& /*location*/) {}
    virtual void didFailToLoadInterstitial(const std::string& /*location*/) {}
    virtual void didDismissInterstitial(const std::string& /*location*/) {}
    virtual void didCloseInterstitial(const std::string& /*location*/) {}
    virtual void didClickInterstitial(const std::string& /*location*/) {}

    virtual bool shouldDisplayLoadingViewForMoreApps() { return true; }
    virtual bool shouldRequestMoreApps() { return true; }
    virtual bool shouldDisplayMoreApps() { return true; }
    virtual void didFailToLoadMoreApps() {}
    virtual void didDismissMoreApps() {}
    virtual void didCloseMoreApps() {}
    virtual void didClickMoreApps() {}
};

class ChartboostX {
public:
    // The kit's Java bridge class.
    static constexpr char kBridgeClass[] = "com/vuzorizud/AdNetworks/ChartboostBridge";

    // The process-wide object, created on first use and never destroyed.
    static ChartboostX* sharedChartboostX();

    // The application's id and signature, given before the session starts. The signature is a
    // secret: it is passed to the kit and never logged.
    void setAppId(const char* appId);
    void setAppSignature(const char* appSignature);
    // Starts the kit's session ("install").
    void startSession();
    // Loads / shows the interstitial of a Chartboost location.
    void cacheInterstitial(const char* location);
    void showInterstitial(const char* location);
    // Prefetches / shows the page of more apps.
    void cacheMoreApps();
    void showMoreApps();

    // The delegate for the kit's callbacks (not owned; null for none, which is what the game
    // uses). It must outlive its installation.
    void setDelegate(ChartboostXDelegate* delegate) { delegate_.store(delegate); }
    ChartboostXDelegate* getDelegate() const { return delegate_.load(); }

private:
    ChartboostX() = default;

    // Read by the native callbacks on platform threads.
    std::atomic<ChartboostXDelegate*> delegate_{nullptr};
};
