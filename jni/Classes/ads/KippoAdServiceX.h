// KippoAdServiceX: the ad mediation. It keeps, per interstitial placement ("game_start",
// "game_mid", "game_end", "game_incentive"), a priority list of network ids and the list of
// networks that reported an ad ready; asks every network of a placement for an ad at once; and
// at show time walks the priority list and shows the first ready network. The banner uses one
// current network that steps down its list on failure and back up when a better one loads.
//
// Networks are reached through the per-network operations below (NAS_<network>_...), which call
// the bridge classes in bridges/; the platform side reports back through the native methods of
// AdsHandler (jni/AdsHandlerNatives.cpp), which post every report to the engine thread. Every
// operation runs on the engine thread only. Diagnostics go to the engine log as
// "Kippo Ad Services | Ad Type: ..." lines; nothing about ads ever reaches the player as an
// error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dokkly {

class KippoAdServiceX {
public:
    using NetworkList = std::vector<int>;

    // Network ids (the ones the mediation handles; getNetworkName knows them all).
    static constexpr int kHouseAds = -1;
    static constexpr int kIAds = 1;
    static constexpr int kLeadbolt = 2;
    static constexpr int kInMobi = 4;
    static constexpr int kHeyzap = 5;
    static constexpr int kChartboost = 6;
    static constexpr int kAdMob = 8;
    static constexpr int kMobiGirl = 10;
    static constexpr int kDriverDigital = 17;

    // The process's mediation, created on first use with every list empty and ads off, never
    // destroyed. The platform side's reports go to this one.
    static KippoAdServiceX* sharedKippoAdServiceX();

    // A mediation of its own (tests); it starts as the shared one does.
    KippoAdServiceX() = default;

    // --- set-up ---------------------------------------------------------------------------
    // Builds the built-in lists ("game_start" and "game_end": Chartboost then DriverDigital;
    // banner: AdMob), forgets every ready report, puts the banner back on its first network and
    // turns ads on.
    void NAS_Initialize();
    // The master switch: while off, requests, shows and reports do nothing.
    void setShowAds(bool on) { showAds_ = on; }
    bool getShowAds() const { return showAds_; }
    // Replaces a placement's priority list / the banner list (the built-in ones are set by
    // NAS_Initialize; another configuration may set its own). The banner goes back to the
    // list's first network.
    void setPlacementPriorities(const std::string& placement, NetworkList networks);
    void setBannerPriorities(NetworkList networks);

    // --- interstitials --------------------------------------------------------------------
    // Asks every network of the placement's list for an ad, in list order, sending an "Ad
    // Requested" analytics event for each. No list: nothing.
    void NAS_InitAllInterstitial(const std::string& placement);
    // Platform reports. Ready adds the network to the placement's ready list (any placement,
    // any id); a failure only logs.
    void NAS_InterstitialReady(int networkId, const std::string& placement);
    void NAS_InterstitialFailedToLoad(int networkId, const std::string& placement);
    // Shows the ready network that comes first in the placement's priority list and uses its
    // ready report up; shows at most one ad. Nothing ready: nothing, silently.
    void NAS_ShowInterstitial(const std::string& placement);
    void NAS_ShowReadyInterstitial(const std::string& placement);

    // --- banner ---------------------------------------------------------------------------
    // Requests / shows / hides the current banner network's banner. Hide works with ads off.
    void NAS_InitBanner();
    void NAS_ShowBanner();
    void NAS_HideBanner();
    // Platform reports. A failure from any network moves the banner one step down its list; a
    // loaded report from a network higher in the list than the current one moves it back up.
    void NAS_BannerLoaded(int networkId);
    void NAS_BannerFailedToLoad(int networkId);

    // --- other platform reports -----------------------------------------------------------
    // Shows the engine's message box when both texts are given (null means absent; an empty
    // text is a text).
    void NAS_showNativeMessageBox(const char* title, const char* message);
    void NAS_checkApplicationInstalled(int installed);
    void NAS_signInStatus(int status);
    void NAS_RewardUser();

    // --- per-network operations -----------------------------------------------------------
    void NAS_CB_Init();
    void NAS_CB_InitInterstitial(const std::string& placement);
    void NAS_CB_ShowInterstitial(const std::string& placement);
    // The Chartboost page of more apps: prefetch / show. Not subject to the master switch.
    void NAS_CB_InitMoreApps();
    void NAS_CB_ShowMoreApps();
    void NAS_DD_InitDigitalDriverInterstitial();
    void NAS_DD_ShowDigitalDriverInterstitial();
    void NAS_AM_InitInterstitial();
    void NAS_AM_ShowInterstitial();
    void NAS_AM_InitBanner();
    void NAS_AM_HideBanner();
    void NAS_HZ_InitInterstitial();
    void NAS_HZ_ShowInterstitial();
    void NAS_HZ_InitIncentiveAd();
    void NAS_HZ_ShowIncentiveAd();
    void NAS_LB_InitBanner();
    void NAS_LB_HideBanner();
    // Requests the InMobi banner in the slot that fits the frame height (engine view, pixels).
    void NAS_IM_InitBanner();
    void NAS_iAd_Init();
    void NAS_MG_StartBannerAds();

    // --- helpers --------------------------------------------------------------------------
    // The network's name for logs and analytics; "No Ad Network found" for an unknown id.
    static const char* getNetworkName(int networkId);
    static bool isNetworkAvailable(int networkId, const NetworkList& list);
    // First position of the id in the list, or -1.
    static int indexOfNetworkInList(int networkId, const NetworkList& list);
    // The Chartboost location of a placement: "cb_rev_loop" for "game_start", "cb_end_loop"
    // for every other.
    static const char* chartboostLocation(const std::string& placement);
    // The InMobi slot for a frame `frameHeightPixels` high: large from 720, medium from 468,
    // small from 320; none below that (no banner fits).
    static std::optional<int64_t> inMobiSlotForFrameHeight(int frameHeightPixels);

    // --- state, for inspection ------------------------------------------------------------
    // The placement's priority / ready list (empty when it has none).
    NetworkList placementPriorities(const std::string& placement) const;
    NetworkList readyNetworks(const std::string& placement) const;
    const NetworkList& bannerPriorities() const { return bannerPriorities_; }
    size_t bannerIndex() const { return bannerIndex_; }

private:
    // The current banner network, or false when the banner list has run out (or never existed).
    bool currentBannerNetwork(int& networkId) const;

    bool showAds_ = false;
    NetworkList bannerPriorities_;
    std::map<std::string, NetworkList> placementPriorities_;
    // Networks that reported an ad ready and have not been shown since; duplicates allowed.
    std::map<std::string, NetworkList> readyNetworks_;
    // May reach the banner list's length: then there is no current banner network.
    size_t bannerIndex_ = 0;
};

}  // namespace dokkly
