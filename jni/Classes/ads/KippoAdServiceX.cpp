/*
 * Chooses which ad network serves an interstitial placement or the banner, and turns the choice
 * into calls on the networks' bridges. The kNetworks table maps ids to calls, so the mediation
 * works on ids and priority lists. A placement's networks are requested together, their ready
 * reports collect in readyNetworks_, and a show takes the first network in priority order that has
 * a report. The banner has one current network, at bannerIndex_: a failure moves down the list, a
 * load report from a higher network moves back up. NAS_Initialize sets the starting lists. No lock
 * guards this state, so calls belong on one thread.
 */
#include "ads/KippoAdServiceX.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdSettings.h"
#include "bridges/AdMobX.h"
#include "bridges/ChartboostX.h"
#include "bridges/DriverDigital.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/HeyZapX.h"
#include "bridges/InMobiX.h"
#include "bridges/LeadboltX.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"

namespace dokkly {
namespace {

// These placement names are compared as text in several places: game_start selects the Chartboost
// location, game_end the analytics category, and game_incentive the Heyzap incentive ad. An
// unknown name takes the other branch in each case.
constexpr char kGameStart[] = "game_start";
constexpr char kGameEnd[] = "game_end";
constexpr char kGameIncentive[] = "game_incentive";

// The analytics category of an interstitial event.
const char* interstitialCategory(const std::string& placement) {
    return placement == kGameEnd ? "Cross Promotion" : "Monetization v2";
}

// For Chartboost at game_start the label is "Interstitial Chartboost game_start". A longer label
// is cut to 255 characters plus the terminator.
void sendInterstitialEvent(const char* action, int networkId, const std::string& placement) {
    char label[256];
    std::snprintf(label, sizeof label, "Interstitial %s %s",
                  KippoAdServiceX::getNetworkName(networkId), placement.c_str());
    GoogleAnalyticsX::GA_sendEvent(interstitialCategory(placement), action, label);
}

void logInterstitial(const char* method, const char* network, const char* placement) {
    eng::log(
        "Kippo Ad Services | Ad Type: Interstistial | Method: %s | Network: %s | Placement: %s",
        method, network, placement);
}

using InterstitialCall = void (*)(KippoAdServiceX& ads, const std::string& placement);
using BannerCall = void (*)(KippoAdServiceX& ads);

// A network the mediation knows: its name, and what it does for each kind of ad. A null call:
// the network has no such ad, and nothing is logged or called for it.
struct Network {
    // The key findNetwork searches by. Ids must be unique in the table, since the first match
    // wins.
    int id = 0;
    // For logs and analytics.
    const char* name = nullptr;
    // Interstitials: the request and the show; the request's log line names the network as
    // `requestLogName`.
    const char* requestLogName = nullptr;
    // An entry that sets this must also set requestLogName, which NAS_InitAllInterstitial prints
    // with %s just before the call.
    InterstitialCall requestInterstitial = nullptr;
    InterstitialCall showInterstitial = nullptr;
    // The banner: each step is logged, then called.
    BannerCall initBanner = nullptr;
    // A network whose banner needs no call at this step uses logOnly, which keeps the log line; a
    // null here drops the log line as well.
    BannerCall showBanner = nullptr;
    BannerCall hideBanner = nullptr;
};

// A banner step that is only logged.
void logOnly(KippoAdServiceX&) {}

using K = KippoAdServiceX;

// Every network the mediation knows, with what it does for each kind of ad.
constexpr Network kNetworks[] = {
    {.id = K::kHouseAds, .name = "House Ads"},
    {.id = K::kIAds,
     .name = "iAds",
     .initBanner = [](K& ads) { ads.NAS_iAd_Init(); },
     .showBanner = logOnly,
     .hideBanner = logOnly},
    {.id = K::kLeadbolt,
     .name = "Leadbolt",
     .initBanner = [](K& ads) { ads.NAS_LB_InitBanner(); },
     .showBanner = [](K& ads) { ads.NAS_LB_InitBanner(); },
     .hideBanner = [](K& ads) { ads.NAS_LB_HideBanner(); }},
    {.id = K::kInMobi,
     .name = "InMobi",
     .initBanner = [](K& ads) { ads.NAS_IM_InitBanner(); },
     .showBanner = logOnly,
     .hideBanner = logOnly},
    {.id = K::kHeyzap,
     .name = "Heyzap",
     .requestLogName = "Heyzap",
     .requestInterstitial =
         [](K& ads, const std::string& placement) {
             // The incentive ad has its own request and show calls in the Heyzap kit. This test
             // must match the one in showInterstitial, or one kind of ad would be requested and
             // the other shown.
             if (placement == kGameIncentive) {
                 ads.NAS_HZ_InitIncentiveAd();
             } else {
                 ads.NAS_HZ_InitInterstitial();
             }
         },
     .showInterstitial =
         [](K& ads, const std::string& placement) {
             if (placement == kGameIncentive) {
                 ads.NAS_HZ_ShowIncentiveAd();
             } else {
                 ads.NAS_HZ_ShowInterstitial();
             }
         }},
    {.id = K::kChartboost,
     .name = "Chartboost",
     .requestLogName = "Chartboost",
     .requestInterstitial =
         [](K& ads, const std::string& placement) {
             // The session is set up before the cache call, and this happens again on each
             // Chartboost request.
             ads.NAS_CB_Init();
             ads.NAS_CB_InitInterstitial(placement);
         },
     .showInterstitial =
         [](K& ads, const std::string& placement) { ads.NAS_CB_ShowInterstitial(placement); }},
    {.id = 7, .name = "AdColony"},
    {.id = K::kAdMob,
     .name = "AdMob",
     .requestLogName = "AdMob",
     .requestInterstitial = [](K& ads, const std::string&) { ads.NAS_AM_InitInterstitial(); },
     .showInterstitial = [](K& ads, const std::string&) { ads.NAS_AM_ShowInterstitial(); },
     .initBanner = [](K& ads) { ads.NAS_AM_InitBanner(); },
     .showBanner = [](K& ads) { ads.NAS_AM_InitBanner(); },
     .hideBanner = [](K& ads) { ads.NAS_AM_HideBanner(); }},
    {.id = 9, .name = "Vungle"},
    // Its banner is never hidden (not even logged).
    {.id = K::kMobiGirl,
     .name = "MobiGirl",
     .initBanner = [](K& ads) { ads.NAS_MG_StartBannerAds(); },
     .showBanner = logOnly},
    {.id = 11, .name = "Airpush"},
    {.id = 12, .name = "AppLovin"},
    {.id = 14, .name = "StartApp"},
    {.id = 15, .name = "AppNext"},
    {.id = 16, .name = "MobileCore"},
    // Its request line has always called it "DigitalDriver".
    {.id = K::kDriverDigital,
     .name = "DriverDigital",
     .requestLogName = "DigitalDriver",
     .requestInterstitial = [](K& ads,
                               const std::string&) { ads.NAS_DD_InitDigitalDriverInterstitial(); },
     .showInterstitial = [](K& ads,
                            const std::string&) { ads.NAS_DD_ShowDigitalDriverInterstitial(); }},
};

// The network of an id, or null.
const Network* findNetwork(int networkId) {
    for (const Network& n : kNetworks) {
        if (n.id == networkId) return &n;
    }
    // Callers must expect null, because the priority lists can hold ids that are not in the table.
    return nullptr;
}

// Logs and runs one banner step of the network, when it has that step.
void bannerStep(KippoAdServiceX& ads, const char* method, int networkId,
                BannerCall Network::*step) {
    const Network* n = findNetwork(networkId);
    // `step` selects one of the three banner fields, so the same code serves init, show and hide.
    // An unknown id and a missing step both end here without a log line.
    if (!n || !(n->*step)) return;
    eng::log("Kippo Ad Services | Ad Type: Banner | Method: %s | Network: %s", method, n->name);
    (n->*step)(ads);
}

}  // namespace

KippoAdServiceX* KippoAdServiceX::sharedKippoAdServiceX() {
    // Created on the first call and never deleted, so references held by queued reports stay valid
    // until the process ends.
    static KippoAdServiceX* shared = new KippoAdServiceX();
    return shared;
}

// Brings the mediation back to its starting state: ready reports are forgotten, ads are switched
// on, and lists given through the setters are replaced or removed.
void KippoAdServiceX::NAS_Initialize() {
    placementPriorities_.clear();
    readyNetworks_.clear();
    showAds_ = true;
    // Order is priority: Chartboost is shown before DriverDigital when both are ready. The
    // game_incentive placement gets no list here, so requests and shows for it do nothing until
    // setPlacementPriorities supplies one.
    placementPriorities_[kGameStart] = {kChartboost, kDriverDigital};
    placementPriorities_[kGameEnd] = {kChartboost, kDriverDigital};
    // With a single network, one failure report moves bannerIndex_ from 0 to 1, past the end, and
    // no banner is current until the index is set back.
    bannerPriorities_ = {kAdMob};
    bannerIndex_ = 0;
}

// Replaces the placement's whole list. Ready reports already received stay, but a network missing
// from the new list is no longer picked for a show.
void KippoAdServiceX::setPlacementPriorities(const std::string& placement, NetworkList networks) {
    placementPriorities_[placement] = std::move(networks);
}

void KippoAdServiceX::setBannerPriorities(NetworkList networks) {
    bannerPriorities_ = std::move(networks);
    // The old index pointed into the old list, so it starts again at the top. Nothing is shown or
    // hidden here.
    bannerIndex_ = 0;
}

// --- interstitials ------------------------------------------------------------------------

void KippoAdServiceX::NAS_InitAllInterstitial(const std::string& placement) {
    if (!showAds_) return;
    auto found = placementPriorities_.find(placement);
    if (found == placementPriorities_.end()) return;
    // A copy: a request may come back into the mediation (a platform side that reports at once).
    const NetworkList networks = found->second;
    for (int id : networks) {
        // The event is sent before the lookup, so it also counts networks without interstitials
        // and unknown ids; the latter appear as "No Ad Network found".
        sendInterstitialEvent("Ad Requested", id, placement);
        const Network* n = findNetwork(id);
        if (!n || !n->requestInterstitial) continue;
        logInterstitial("Init", n->requestLogName, placement.c_str());
        n->requestInterstitial(*this, placement);
    }
}

void KippoAdServiceX::NAS_InterstitialReady(int networkId, const std::string& placement) {
    if (!showAds_) return;
    logInterstitial("Ready", getNetworkName(networkId), placement.c_str());
    // Reports are not merged: a network that reports twice is listed twice, and each show uses up
    // one entry. The placement's entry is created by its first report.
    readyNetworks_[placement].push_back(networkId);
}

// Only logged. The other networks of the placement were requested at the same time, so there is no
// next one to start.
void KippoAdServiceX::NAS_InterstitialFailedToLoad(int networkId, const std::string& placement) {
    if (!showAds_) return;
    logInterstitial("Failed to Load", getNetworkName(networkId), placement.c_str());
}

void KippoAdServiceX::NAS_ShowInterstitial(const std::string& placement) {
    NAS_ShowReadyInterstitial(placement);
}

// Shows at most one interstitial. Priority decides, not the order of the reports: with priorities
// Chartboost, DriverDigital and reports DriverDigital, Chartboost, it shows Chartboost and leaves
// the DriverDigital report for the next show.
void KippoAdServiceX::NAS_ShowReadyInterstitial(const std::string& placement) {
    if (!showAds_) return;
    auto priorities = placementPriorities_.find(placement);
    if (priorities == placementPriorities_.end()) return;
    auto readyEntry = readyNetworks_.find(placement);
    if (readyEntry == readyNetworks_.end() || readyEntry->second.empty()) return;
    const NetworkList networks = priorities->second;
    const char* p = placement.c_str();
    for (int id : networks) {
        eng::log(
            "Kippo Ad Services | Ad Type: Interstistial | Check Ready | Network: %s | Placement: "
            "%s",
            getNetworkName(id), p);
        NetworkList& ready = readyNetworks_[placement];
        auto position = std::find(ready.begin(), ready.end(), id);
        if (position == ready.end()) continue;
        // A network without interstitials shows nothing and keeps its report.
        if (const Network* n = findNetwork(id); n && n->showInterstitial) {
            logInterstitial("Show", n->name, p);
            // The report is used up before the platform side is called, so a report it makes
            // during the show is a new one.
            ready.erase(position);
            n->showInterstitial(*this, placement);
        }
        // Sent for the network that was picked, even if it has no show call. The return then ends
        // the search, so lower networks are not tried.
        sendInterstitialEvent("Ad Show Call", id, placement);
        return;
    }
}

// --- banner -------------------------------------------------------------------------------

bool KippoAdServiceX::currentBannerNetwork(int& networkId) const {
    // An index equal to the list size is a normal state: the list is empty or its last network has
    // failed. `networkId` is left unchanged then.
    if (bannerIndex_ >= bannerPriorities_.size()) return false;
    networkId = bannerPriorities_[bannerIndex_];
    return true;
}

void KippoAdServiceX::NAS_InitBanner() {
    int id = 0;
    if (!showAds_ || !currentBannerNetwork(id)) return;
    char label[128];
    std::snprintf(label, sizeof label, "Banner_Requested_%s", getNetworkName(id));
    GoogleAnalyticsX::GA_sendEvent("Monetization", "Ad Requested", label);
    // The analytics event has already gone out, whether or not the network has an init step.
    bannerStep(*this, "Init", id, &Network::initBanner);
}

void KippoAdServiceX::NAS_ShowBanner() {
    int id = 0;
    if (!showAds_ || !currentBannerNetwork(id)) return;
    bannerStep(*this, "Show", id, &Network::showBanner);
}

void KippoAdServiceX::NAS_HideBanner() {
    int id = 0;
    // Unlike init and show, this does not test showAds_, so a banner can still be hidden after ads
    // are switched off.
    if (!currentBannerNetwork(id)) return;
    bannerStep(*this, "Hide", id, &Network::hideBanner);
}

// The check before the increment keeps bannerIndex_ from going beyond the list size. After the
// last network fails, NAS_ShowBanner finds no current network and returns.
void KippoAdServiceX::NAS_BannerFailedToLoad(int /*networkId*/) {
    int id = 0;
    if (!showAds_ || !currentBannerNetwork(id)) return;
    // Whichever network failed, the banner moves one step down.
    ++bannerIndex_;
    NAS_ShowBanner();
}

// Acts only on a network above the current one. With the list AdMob, Leadbolt and index 1, a
// report from AdMob has position 0: Leadbolt is hidden, the index becomes 0 and AdMob is shown. A
// report from the current network has an equal position and changes nothing.
void KippoAdServiceX::NAS_BannerLoaded(int networkId) {
    int id = 0;
    if (!showAds_ || !currentBannerNetwork(id)) return;
    int position = indexOfNetworkInList(networkId, bannerPriorities_);
    if (position < 0 || static_cast<size_t>(position) >= bannerIndex_) return;
    // Must come before the index changes, because NAS_HideBanner hides whichever network
    // bannerIndex_ points to.
    NAS_HideBanner();
    bannerIndex_ = static_cast<size_t>(position);
    NAS_ShowBanner();
}

// --- other platform reports ---------------------------------------------------------------

void KippoAdServiceX::NAS_showNativeMessageBox(const char* title, const char* message) {
    // Both texts are needed; if either is null no box appears, while empty texts are passed on.
    if (!title || !message) return;
    eng::showNativeMessageBox(title, message);
}

void KippoAdServiceX::NAS_checkApplicationInstalled(int installed) {
    eng::log(installed != 0 ? "isAppInstalled TRUE!" : "isAppInstalled FALSE!");
    eng::log("isAppInstalled called!");
}

void KippoAdServiceX::NAS_signInStatus(int status) {
    switch (status) {
        case 0:
            eng::log("GPS>> status connected");
            break;
        case 1:
            eng::log("GPS>> status failed");
            break;
        case 2:
            eng::log("GPS>> status suspended");
            break;
        default:
            break;
    }
}

void KippoAdServiceX::NAS_RewardUser() {
    eng::log("Reward Called!");
}

// --- per-network operations ---------------------------------------------------------------

void KippoAdServiceX::NAS_CB_Init() {
    ChartboostX* kit = ChartboostX::sharedChartboostX();
    // The id and signature are set before the session starts. The signature is secret and must not
    // be added to a log line.
    kit->setAppId(adsettings::chartboostAppId);
    kit->setAppSignature(adsettings::chartboostAppSignature);
    kit->startSession();
}

void KippoAdServiceX::NAS_CB_InitInterstitial(const std::string& placement) {
    ChartboostX::sharedChartboostX()->cacheInterstitial(chartboostLocation(placement));
}

void KippoAdServiceX::NAS_CB_ShowInterstitial(const std::string& placement) {
    // Uses the same mapping as the cache request, so the show asks for the location that was
    // cached.
    ChartboostX::sharedChartboostX()->showInterstitial(chartboostLocation(placement));
}

void KippoAdServiceX::NAS_CB_InitMoreApps() {
    ChartboostX::sharedChartboostX()->cacheMoreApps();
}

void KippoAdServiceX::NAS_CB_ShowMoreApps() {
    ChartboostX::sharedChartboostX()->showMoreApps();
}

void KippoAdServiceX::NAS_DD_InitDigitalDriverInterstitial() {
    DriverDigital::DD_initDriverDigitalVideoAd();
}

void KippoAdServiceX::NAS_DD_ShowDigitalDriverInterstitial() {
    DriverDigital::DD_presentDriverDigitalVideoAd(adsettings::driverDigitalTag);
}

// AdMob's interstitial is loaded by the platform side on its own.
void KippoAdServiceX::NAS_AM_InitInterstitial() {}

void KippoAdServiceX::NAS_AM_ShowInterstitial() {
    AdMobX::AM_presentInterstial();
}

// The table uses this for both the init and the show step, so showing the AdMob banner repeats
// this call.
void KippoAdServiceX::NAS_AM_InitBanner() {
    AdMobX::AM_initBanner(adsettings::adMobBannerUnitId, 0);
}

void KippoAdServiceX::NAS_AM_HideBanner() {
    AdMobX::AM_hideBanner();
}

void KippoAdServiceX::NAS_HZ_InitInterstitial() {
    // The show call passes the same tag, so the two must be changed together.
    HeyZapX::HZ_InitInterstitial(adsettings::heyzapTag, adsettings::heyzapId);
}

void KippoAdServiceX::NAS_HZ_ShowInterstitial() {
    HeyZapX::HZ_ShowInterstitial(adsettings::heyzapTag);
}

void KippoAdServiceX::NAS_HZ_InitIncentiveAd() {
    HeyZapX::HZ_InitIncentiveAd();
}

void KippoAdServiceX::NAS_HZ_ShowIncentiveAd() {
    HeyZapX::HZ_ShowIncentiveAd();
}

void KippoAdServiceX::NAS_LB_InitBanner() {
    LeadboltX::startAds(adsettings::leadboltSectionId);
}

void KippoAdServiceX::NAS_LB_HideBanner() {
    LeadboltX::hideBannerAds();
}

void KippoAdServiceX::NAS_IM_InitBanner() {
    const int height = static_cast<int>(eng::Director::shared().getFrameSize().height);
    // The slot depends on the frame height in pixels; below 320 there is none and no banner is
    // requested.
    if (auto slot = inMobiSlotForFrameHeight(height)) {
        InMobiX::IM_initBanenr(adsettings::inMobiPropertyId, *slot);
    }
}

// iAd and MobiGirl banners need nothing from the platform side here.
void KippoAdServiceX::NAS_iAd_Init() {}

void KippoAdServiceX::NAS_MG_StartBannerAds() {}

// --- helpers ------------------------------------------------------------------------------

const char* KippoAdServiceX::getNetworkName(int networkId) {
    const Network* n = findNetwork(networkId);
    return n ? n->name : "No Ad Network found";
}

bool KippoAdServiceX::isNetworkAvailable(int networkId, const NetworkList& list) {
    return indexOfNetworkInList(networkId, list) >= 0;
}

// Gives the first position if an id is listed twice, and -1 if it is absent. NAS_BannerLoaded
// compares this position with bannerIndex_.
int KippoAdServiceX::indexOfNetworkInList(int networkId, const NetworkList& list) {
    auto found = std::find(list.begin(), list.end(), networkId);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Every placement other than game_start, unknown ones included, shares the end location.
const char* KippoAdServiceX::chartboostLocation(const std::string& placement) {
    return placement == kGameStart ? adsettings::chartboostStartLocation
                                   : adsettings::chartboostEndLocation;
}

// The limits are tested from the largest down, so the first match is the biggest slot that fits:
// 800 gives large, 719 medium, 467 small and 319 none.
std::optional<int64_t> KippoAdServiceX::inMobiSlotForFrameHeight(int frameHeightPixels) {
    if (frameHeightPixels >= 720) return adsettings::inMobiLargeSlot;
    if (frameHeightPixels >= 468) return adsettings::inMobiMediumSlot;
    if (frameHeightPixels >= 320) return adsettings::inMobiSmallSlot;
    return std::nullopt;
}

KippoAdServiceX::NetworkList KippoAdServiceX::placementPriorities(
    const std::string& placement) const {
    // Uses find because operator[] would add an entry and is not allowed in a const method. The
    // caller gets a copy, which is empty for an unknown placement.
    auto found = placementPriorities_.find(placement);
    return found == placementPriorities_.end() ? NetworkList{} : found->second;
}

// The copy keeps the order in which reports arrived, including repeats.
KippoAdServiceX::NetworkList KippoAdServiceX::readyNetworks(const std::string& placement) const {
    auto found = readyNetworks_.find(placement);
    return found == readyNetworks_.end() ? NetworkList{} : found->second;
}

}  // namespace dokkly
