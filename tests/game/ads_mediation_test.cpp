// The ad mediation over the in-process Java stand-in: what it asks of the platform side at
// launch, which interstitial a show picks, the banner's steps down and up its list, the
// per-network operations and bridges, and the log lines it writes.
#include <string>
#include <vector>

#include "ads/KippoAdServiceX.h"
#include "ads_fixture.h"
#include "bridges/AdMobX.h"
#include "bridges/ChartboostX.h"
#include "bridges/DriverDigital.h"
#include "bridges/HeyZapX.h"
#include "bridges/InMobiX.h"
#include "bridges/LeadboltX.h"
#include "dokkly/Services.h"
#include "engine/scene/Director.h"

namespace {

using dokkly::KippoAdServiceX;
using Strings = std::vector<std::string>;
namespace services = dokkly::services;

// The expected calls are built from the same service constants the mediation reads, so changing an
// id in the configuration does not call for edits in these tests.
const std::string kUnit = services::adMobBannerUnitId;
const std::string kSection = services::leadboltSectionId;
// Kept as text although the platform method takes an int: describe() prints an int argument in
// plain decimal, so this string has to be spelled just as std::to_string would write the number.
const std::string kHeyzapId = services::heyzapId;

// Builds the sentence describe() produces for a report with three texts, so the separators must
// stay ", " here and there. For instance, ("Monetization", "Ad Requested",
// "Banner_Requested_iAds") gives AdsHandler.GASendEvent(Monetization, Ad Requested,
// Banner_Requested_iAds).
std::string event(const std::string& category, const std::string& action,
                  const std::string& label) {
    return "AdsHandler.GASendEvent(" + category + ", " + action + ", " + label + ")";
}
// The calls NAS_InitAllInterstitial makes before it caches a Chartboost interstitial. They are
// repeated for each placement, so a launch with two placements expects this block twice.
// NAS_CB_InitInterstitial called directly does not make them.
const Strings kChartboostStart = {
    std::string("ChartboostBridge.setAppId(") + services::chartboostAppId + ")",
    std::string("ChartboostBridge.setAppSignature(") + services::chartboostAppSignature + ")",
    "ChartboostBridge.install()",
};

// Flattens the parts in order, because calls() returns one flat list and a ready-made block such
// as kChartboostStart cannot be spliced into a brace list.
Strings joined(std::initializer_list<Strings> parts) {
    Strings out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Each test gets a new fixture object, and so a mediation with no lists or reports from an earlier
// test. Initialising is left to the tests, since some of them check what happens without it or
// inspect what it does.
class AdMediation : public adstest::AdsPlatform {
protected:
    // The base version has to be called by hand because this one overrides it: it points the
    // bridges at `jvm` and captures the log. Without the registration every lookup would fail and
    // the recorded call lists would stay empty.
    void SetUp() override {
        AdsPlatform::SetUp();
        registerPlatform();
    }
    // A mediation with the built-in lists and nothing asked yet.
    void initialize() {
        ads.NAS_Initialize();
        takeCalls();
        // Both results are dropped on purpose, so that the exact comparisons in a test begin with
        // its own first step.
        takeLog();
    }

    // Destroyed before the base class's `jvm` and `logLines`, because members of a derived class
    // go first.
    KippoAdServiceX ads;
};

TEST_F(AdMediation, NetworkNamesFollowTheTableAndEveryOtherIdIsUnknown) {
    // Covers the values on both sides of the table as well as the gaps inside it: 0, 3 and 13 give
    // the same fallback text as -2 and 18, while -1 has a name of its own.
    const std::vector<std::pair<int, const char*>> names = {
        {-2, "No Ad Network found"},
        {-1, "House Ads"},
        {0, "No Ad Network found"},
        {1, "iAds"},
        {2, "Leadbolt"},
        {3, "No Ad Network found"},
        {4, "InMobi"},
        {5, "Heyzap"},
        {6, "Chartboost"},
        {7, "AdColony"},
        {8, "AdMob"},
        {9, "Vungle"},
        {10, "MobiGirl"},
        {11, "Airpush"},
        {12, "AppLovin"},
        {13, "No Ad Network found"},
        {14, "StartApp"},
        {15, "AppNext"},
        {16, "MobileCore"},
        {17, "DriverDigital"},
        {18, "No Ad Network found"},
    };
    // Compares the characters, not the pointers, so the function may return any storage with the
    // right text.
    for (const auto& [id, name] : names)
        EXPECT_STREQ(KippoAdServiceX::getNetworkName(id), name) << id;

    // Network 6 is listed twice, at 0 and 2, to pin down that a search returns the first position;
    // an absent network gives -1, which isNetworkAvailable must report as false, and an empty list
    // contains nothing.
    const KippoAdServiceX::NetworkList list = {6, 17, 6};
    EXPECT_EQ(KippoAdServiceX::indexOfNetworkInList(6, list), 0);
    EXPECT_EQ(KippoAdServiceX::indexOfNetworkInList(17, list), 1);
    EXPECT_EQ(KippoAdServiceX::indexOfNetworkInList(8, list), -1);
    EXPECT_TRUE(KippoAdServiceX::isNetworkAvailable(17, list));
    EXPECT_FALSE(KippoAdServiceX::isNetworkAvailable(8, list));
    EXPECT_FALSE(KippoAdServiceX::isNetworkAvailable(6, {}));
}

TEST_F(AdMediation, BeforeInitialisationOnlyMoreAppsAndPlainReportsDoAnything) {
    EXPECT_FALSE(ads.getShowAds());
    // No initialize() here: ads are still off and no lists have been built. The same calls have
    // visible effects in the later tests, so their silence here comes from the missing
    // initialisation.
    ads.NAS_InitBanner();
    ads.NAS_InitAllInterstitial("game_start");
    ads.NAS_InterstitialReady(6, "game_start");
    ads.NAS_ShowInterstitial("game_start");
    ads.NAS_HideBanner();
    ads.NAS_BannerFailedToLoad(8);
    EXPECT_TRUE(calls().empty());
    // The ready report above was dropped rather than stored, so it cannot turn into a show after a
    // later initialisation.
    EXPECT_TRUE(ads.readyNetworks("game_start").empty());

    // The more-apps calls go straight to the bridge: they need neither NAS_Initialize nor the
    // Chartboost start calls, which is why just two calls are expected.
    ads.NAS_CB_InitMoreApps();
    ads.NAS_CB_ShowMoreApps();
    ads.NAS_RewardUser();
    EXPECT_EQ(calls(),
              (Strings{"ChartboostBridge.cacheMoreApps()", "ChartboostBridge.showMoreApps()"}));
    // The log has not been emptied since the test began, so this also proves that the ignored
    // requests above wrote nothing.
    EXPECT_EQ(logLines, (Strings{"Reward Called!"}));
}

TEST_F(AdMediation, InitialisationBuildsTheBuiltInLists) {
    // Called directly instead of through initialize(), which would throw away the very calls the
    // last check looks for.
    ads.NAS_Initialize();
    EXPECT_TRUE(ads.getShowAds());
    // By the name table, 6 is Chartboost, 17 is DriverDigital and 8 is AdMob. Order is priority,
    // first entry first. The other two placements exist by name but start without networks, so
    // requests for them do nothing until a list is set.
    EXPECT_EQ(ads.placementPriorities("game_start"), (KippoAdServiceX::NetworkList{6, 17}));
    EXPECT_EQ(ads.placementPriorities("game_end"), (KippoAdServiceX::NetworkList{6, 17}));
    EXPECT_TRUE(ads.placementPriorities("game_mid").empty());
    EXPECT_TRUE(ads.placementPriorities("game_incentive").empty());
    EXPECT_EQ(ads.bannerPriorities(), (KippoAdServiceX::NetworkList{8}));
    EXPECT_EQ(ads.bannerIndex(), 0u);
    EXPECT_TRUE(calls().empty()) << "initialising asks nothing of the platform side";
}

// The launch's hooks, in the launch's order.
TEST_F(AdMediation, LaunchAsksForTheBannerBothPlacementsAndMoreAppsInOrder) {
    ads.NAS_Initialize();
    ads.NAS_InitBanner();
    ads.NAS_InitAllInterstitial("game_start");
    ads.NAS_InitAllInterstitial("game_end");
    ads.NAS_CB_InitMoreApps();

    // For each network the report comes first and the platform request second, and a placement's
    // list is worked through in priority order. The report category depends on what is asked for:
    // "Monetization" for banners, "Monetization v2" for game_start and "Cross Promotion" for
    // game_end. The more-apps request sends no report.
    const Strings expected = joined({
        {event("Monetization", "Ad Requested", "Banner_Requested_AdMob"),
         "AdsHandler.adMobInitializeBanner(" + kUnit + ")",
         event("Monetization v2", "Ad Requested", "Interstitial Chartboost game_start")},
        kChartboostStart,
        {"ChartboostBridge.cacheInterstitial(cb_rev_loop)",
         event("Monetization v2", "Ad Requested", "Interstitial DriverDigital game_start"),
         "AdsHandler.cacheDigitalVideoAds()",
         event("Cross Promotion", "Ad Requested", "Interstitial Chartboost game_end")},
        kChartboostStart,
        {"ChartboostBridge.cacheInterstitial(cb_end_loop)",
         event("Cross Promotion", "Ad Requested", "Interstitial DriverDigital game_end"),
         "AdsHandler.cacheDigitalVideoAds()", "ChartboostBridge.cacheMoreApps()"},
    });
    EXPECT_EQ(calls(), expected);

    // One line for the banner and one for each network and placement, four in all; caching more
    // apps adds none. The texts are compared letter by letter, including the network's name in
    // these Init lines, which is DigitalDriver here and DriverDigital in the Ready and Show lines.
    EXPECT_EQ(logLines, (Strings{
                            "Kippo Ad Services | Ad Type: Banner | Method: Init | Network: AdMob",
                            "Kippo Ad Services | Ad Type: Interstistial | Method: Init | Network: "
                            "Chartboost | Placement: game_start",
                            "Kippo Ad Services | Ad Type: Interstistial | Method: Init | Network: "
                            "DigitalDriver | Placement: game_start",
                            "Kippo Ad Services | Ad Type: Interstistial | Method: Init | Network: "
                            "Chartboost | Placement: game_end",
                            "Kippo Ad Services | Ad Type: Interstistial | Method: Init | Network: "
                            "DigitalDriver | Placement: game_end",
                        }));
    // Every Java string made for the arguments must have been released by now; a bridge that kept
    // one would leave the count above zero.
    EXPECT_EQ(jvm.liveLocalRefs(), 0u);
}

// One step of an interstitial story, and what the whole story calls on the platform side.
struct Step {
    // Only Ready and Failed read the network. Show uses just the placement, and the two switches
    // use neither field, so a story can write {Step::AdsOff} and rely on the defaults.
    enum Kind { Ready, Failed, Show, AdsOff, AdsOn } kind;
    int network = 0;
    const char* placement = "";
};

// Takes the Chartboost location, not the placement: game_start is shown at cb_rev_loop and
// game_end at cb_end_loop.
std::string cbShow(const char* location) {
    return std::string("ChartboostBridge.showInterstitial(") + location + ")";
}
const std::string kDdShow = "AdsHandler.presentDigitalVideoAds()";
// The report that follows a show. Only game_end is filed under "Cross Promotion"; every other
// placement, game_mid and game_incentive included, goes under "Monetization v2". Unlike a request,
// a show makes the platform call first and the report second.
std::string showEvent(const char* network, const std::string& placement) {
    return event(placement == "game_end" ? "Cross Promotion" : "Monetization v2", "Ad Show Call",
                 std::string("Interstitial ") + network + " " + placement);
}

// A show walks the placement's priority list, takes the first network with a waiting ready report
// and removes one such report. Reports are kept per placement and counted, so two reports from one
// network allow two shows.
TEST_F(AdMediation, AShowPicksTheFirstReadyNetworkOfThePriorityListAndUsesItsReportUp) {
    // The first story traced: 17 reports, then 6, with the list {6, 17}. The first show finds 6
    // and uses its report, the second passes over 6 and takes 17, and the third finds nothing.
    // Three shows therefore give two platform calls and two reports.
    struct Case {
        const char* story;
        std::vector<Step> steps;
        Strings expected;
    } cases[] = {
        {"priority wins over the order of the reports; then the other; then nothing",
         {{Step::Ready, 17, "game_start"},
          {Step::Ready, 6, "game_start"},
          {Step::Show, 0, "game_start"},
          {Step::Show, 0, "game_start"},
          {Step::Show, 0, "game_start"}},
         {cbShow("cb_rev_loop"), showEvent("Chartboost", "game_start"), kDdShow,
          showEvent("DriverDigital", "game_start")}},
        {"a report for game_end does not make game_start showable",
         {{Step::Ready, 6, "game_end"}, {Step::Show, 0, "game_start"}, {Step::Show, 0, "game_end"}},
         {cbShow("cb_end_loop"), showEvent("Chartboost", "game_end")}},
        {"placements without a list show nothing, reports or not",
         {{Step::Ready, 6, "game_mid"},
          {Step::Ready, 5, "game_incentive"},
          {Step::Show, 0, "game_mid"},
          {Step::Show, 0, "game_incentive"}},
         {}},
        {"two reports give two shows",
         {{Step::Ready, 6, "game_start"},
          {Step::Ready, 6, "game_start"},
          {Step::Show, 0, "game_start"},
          {Step::Show, 0, "game_start"},
          {Step::Show, 0, "game_start"}},
         {cbShow("cb_rev_loop"), showEvent("Chartboost", "game_start"), cbShow("cb_rev_loop"),
          showEvent("Chartboost", "game_start")}},
        {"with ads off reports are dropped, also once ads are back on",
         {{Step::AdsOff},
          {Step::Ready, 6, "game_start"},
          {Step::AdsOn},
          {Step::Show, 0, "game_start"},
          {Step::Ready, 6, "game_start"},
          {Step::Show, 0, "game_start"}},
         {cbShow("cb_rev_loop"), showEvent("Chartboost", "game_start")}},
        {"with ads off nothing shows, and the report waits",
         {{Step::Ready, 6, "game_start"},
          {Step::AdsOff},
          {Step::Show, 0, "game_start"},
          {Step::AdsOn},
          {Step::Show, 0, "game_start"}},
         {cbShow("cb_rev_loop"), showEvent("Chartboost", "game_start")}},
        {"a failure before a ready report does not stop the show",
         {{Step::Failed, 6, "game_start"},
          {Step::Ready, 6, "game_start"},
          {Step::Show, 0, "game_start"}},
         {cbShow("cb_rev_loop"), showEvent("Chartboost", "game_start")}},
        {"a failure alone makes nothing showable",
         {{Step::Failed, 6, "game_start"}, {Step::Show, 0, "game_start"}},
         {}},
        {"a network outside the placement's list is never shown",
         {{Step::Ready, 7, "game_start"}, {Step::Show, 0, "game_start"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // One mediation object serves all the stories, so each starts by initialising again, which
        // also turns ads on and empties the record of calls.
        initialize();
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Ready:
                    ads.NAS_InterstitialReady(s.network, s.placement);
                    break;
                case Step::Failed:
                    // A failure neither adds nor blocks anything: on its own it leaves nothing to
                    // show, and a ready report that comes after it counts as usual.
                    ads.NAS_InterstitialFailedToLoad(s.network, s.placement);
                    break;
                case Step::Show:
                    ads.NAS_ShowInterstitial(s.placement);
                    break;
                case Step::AdsOff:
                    // Ads off works at both ends: reports that arrive meanwhile are lost for good,
                    // while those stored earlier survive and can be shown once ads are on again.
                    ads.setShowAds(false);
                    break;
                case Step::AdsOn:
                    ads.setShowAds(true);
                    break;
            }
        }
        // The whole story is compared at once, so a show that should do nothing is proved by the
        // absence of an extra call. Taking the calls also clears them for the next story.
        EXPECT_EQ(takeCalls(), c.expected);
    }
}

TEST_F(AdMediation, ReportsAndShowsWriteTheirLogLines) {
    initialize();
    ads.NAS_InterstitialFailedToLoad(6, "game_start");
    ads.NAS_InterstitialReady(17, "game_start");
    ads.NAS_InterstitialReady(13, "nowhere");
    // The search logs a "Check Ready" line for each network it tries and stops at the first one
    // that is ready. Chartboost only failed, so it is checked and passed over, then DriverDigital
    // is checked and shown.
    ads.NAS_ShowReadyInterstitial("game_start");
    EXPECT_EQ(logLines,
              (Strings{
                  "Kippo Ad Services | Ad Type: Interstistial | Method: Failed to Load | Network: "
                  "Chartboost | Placement: game_start",
                  "Kippo Ad Services | Ad Type: Interstistial | Method: Ready | Network: "
                  "DriverDigital | Placement: game_start",
                  "Kippo Ad Services | Ad Type: Interstistial | Method: Ready | Network: No Ad "
                  "Network found | Placement: nowhere",
                  "Kippo Ad Services | Ad Type: Interstistial | Check Ready | Network: Chartboost "
                  "| Placement: game_start",
                  "Kippo Ad Services | Ad Type: Interstistial | Check Ready | Network: "
                  "DriverDigital | Placement: game_start",
                  "Kippo Ad Services | Ad Type: Interstistial | Method: Show | Network: "
                  "DriverDigital | Placement: game_start",
              }));
    EXPECT_EQ(ads.readyNetworks("nowhere"), (KippoAdServiceX::NetworkList{13}))
        << "reports are accepted for any placement and any id";
    // The only ready report for this placement was used up by the show.
    EXPECT_TRUE(ads.readyNetworks("game_start").empty());

    // Empties the log so that the check below sees only what is written with ads off.
    takeLog();
    ads.setShowAds(false);
    ads.NAS_InterstitialFailedToLoad(6, "game_start");
    ads.NAS_InterstitialReady(6, "game_start");
    EXPECT_TRUE(logLines.empty()) << "reports are not even logged with ads off";
}

// Lists other than the built-in ones reach Heyzap and AdMob, and networks without handling.
TEST_F(AdMediation, OtherListsDispatchHeyzapAdMobAndIgnoreNetworksWithoutHandling) {
    // Comes before the lists are set because initialising builds the built-in ones and switches
    // ads on; without it the requests below would be ignored.
    initialize();
    // Heyzap, AdMob and AdColony, in that order. Asking for them sends a report for each, but only
    // Heyzap leads to a platform request: AdMob just logs, and AdColony does not even do that.
    ads.setPlacementPriorities("game_mid", {5, 8, 7});
    // Heyzap is the one network here whose calls depend on the placement: game_incentive uses the
    // incentivized pair, game_mid the plain interstitial pair with the location main_menu.
    ads.setPlacementPriorities("game_incentive", {5});
    ads.NAS_InitAllInterstitial("game_mid");
    ads.NAS_InitAllInterstitial("game_incentive");
    EXPECT_EQ(
        takeCalls(),
        (Strings{event("Monetization v2", "Ad Requested", "Interstitial Heyzap game_mid"),
                 "AdsHandler.initHZInterstitial(main_menu, " + kHeyzapId + ")",
                 event("Monetization v2", "Ad Requested", "Interstitial AdMob game_mid"),
                 event("Monetization v2", "Ad Requested", "Interstitial AdColony game_mid"),
                 event("Monetization v2", "Ad Requested", "Interstitial Heyzap game_incentive"),
                 "AdsHandler.initHZIncentivizedAd()"}));
    EXPECT_EQ(logStartingWith("Kippo").size(), 3u) << "Heyzap, AdMob and Heyzap log; 7 does not";

    // Reported in the reverse of the priority order, 7, 8, 5, so the shows that follow can only
    // come out as 5 and then 8 if the list decides and not the time of arrival.
    ads.NAS_InterstitialReady(7, "game_mid");
    ads.NAS_InterstitialReady(8, "game_mid");
    ads.NAS_InterstitialReady(5, "game_mid");
    ads.NAS_InterstitialReady(5, "game_incentive");
    ads.NAS_ShowInterstitial("game_mid");
    ads.NAS_ShowInterstitial("game_mid");
    ads.NAS_ShowInterstitial("game_incentive");
    EXPECT_EQ(
        takeCalls(),
        (Strings{"AdsHandler.showHZInterstitial(main_menu)", showEvent("Heyzap", "game_mid"),
                 "AdsHandler.adMobPresentInterstaial()", showEvent("AdMob", "game_mid"),
                 "AdsHandler.showHZIncentivizedAd()", showEvent("Heyzap", "game_incentive")}));

    // A ready network without interstitial handling is announced but shows nothing and keeps
    // its report.
    ads.NAS_ShowInterstitial("game_mid");
    // Asked twice because one show could not tell a kept report from a used one: the same event
    // must appear again, and 7 must still be waiting afterwards.
    ads.NAS_ShowInterstitial("game_mid");
    EXPECT_EQ(takeCalls(),
              (Strings{showEvent("AdColony", "game_mid"), showEvent("AdColony", "game_mid")}));
    EXPECT_EQ(ads.readyNetworks("game_mid"), (KippoAdServiceX::NetworkList{7}));
}

TEST_F(AdMediation, TheBuiltInBannerIgnoresLoadedReportsAndEndsAtTheFirstFailure) {
    initialize();
    // One report is from the current network and the other from a network outside the list {8};
    // neither is a better choice than the current banner, so nothing moves.
    ads.NAS_BannerLoaded(8);
    ads.NAS_BannerLoaded(2);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(ads.bannerIndex(), 0u);

    ads.NAS_HideBanner();
    EXPECT_EQ(takeCalls(), (Strings{"AdsHandler.adMobHideBanner()"}));
    EXPECT_EQ(takeLog(),
              (Strings{"Kippo Ad Services | Ad Type: Banner | Method: Hide | Network: AdMob"}));

    // A failure from any network, not only the current one.
    ads.NAS_BannerFailedToLoad(4);
    // An index equal to the list's size, here 1, means that no banner network is left. From then
    // on requests, shows, hides and reports do nothing and log nothing, a loaded report does not
    // bring the banner back, and further failures do not raise the index.
    EXPECT_EQ(ads.bannerIndex(), 1u);
    ads.NAS_HideBanner();
    ads.NAS_ShowBanner();
    ads.NAS_InitBanner();
    ads.NAS_BannerLoaded(8);
    ads.NAS_BannerFailedToLoad(8);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(ads.bannerIndex(), 1u);
}

TEST_F(AdMediation, TheBannerStepsDownOnFailuresAndBackUpWhenABetterNetworkLoads) {
    // InMobi picks its slot by frame height, and the large slot expected further down needs at
    // least 720. The director is shared by the whole process, so the size is set here instead of
    // relying on what an earlier test left behind.
    eng::Director::shared().setFrameSize({600, 800});
    initialize();
    // Leadbolt, InMobi, AdMob, MobiGirl. InMobi only logs when shown or hidden and contacts the
    // platform only when it is requested, whereas showing AdMob or Leadbolt makes the same
    // platform call as requesting it, without the report.
    ads.setBannerPriorities({2, 4, 8, 10});
    const std::string lbStart = "AdsHandler.startLeadBoltServices(" + kSection + ")";
    const std::string amStart = "AdsHandler.adMobInitializeBanner(" + kUnit + ")";
    // These cases are one continuing story and cannot be reordered or run alone: each starts at
    // the index the one before it left. The index goes 0, 1, 2, 2, 2, 0, 0, 1, 3, 4. A failure
    // moves it one step down whoever reports it, even 99, which is in no list; a loaded report
    // moves it only to an earlier position.
    struct Case {
        const char* what;
        std::function<void(KippoAdServiceX&)> act;
        size_t index;
        Strings calls;
        size_t logLines;
    } cases[] = {
        {"request on the first network",
         [](auto& a) { a.NAS_InitBanner(); },
         0,
         {event("Monetization", "Ad Requested", "Banner_Requested_Leadbolt"), lbStart},
         1},
        {"a failure shows the next one, InMobi, which only logs",
         [](auto& a) { a.NAS_BannerFailedToLoad(2); },
         1,
         {},
         1},
        {"the next failure shows AdMob",
         [](auto& a) { a.NAS_BannerFailedToLoad(99); },
         2,
         {amStart},
         1},
        {"a loaded report from lower in the list changes nothing",
         [](auto& a) { a.NAS_BannerLoaded(10); },
         2,
         {},
         0},
        {"so does one from the current network, or from outside the list",
         [](auto& a) {
             a.NAS_BannerLoaded(8);
             a.NAS_BannerLoaded(6);
         },
         2,
         {},
         0},
        {"a loaded report from higher up hides the current banner and shows that one",
         [](auto& a) { a.NAS_BannerLoaded(2); },
         0,
         {"AdsHandler.adMobHideBanner()", lbStart},
         2},
        {"hiding Leadbolt",
         [](auto& a) { a.NAS_HideBanner(); },
         0,
         {"AdsHandler.hideLeadBoltBannerAd()"},
         1},
        {"showing InMobi's, then asking for it",
         [](auto& a) {
             // Three log lines but a single platform request: the failure shows InMobi, which only
             // logs, the hide only logs, and the request logs, sends its report and asks for the
             // large slot.
             a.NAS_BannerFailedToLoad(2);
             a.NAS_HideBanner();
             a.NAS_InitBanner();
         },
         1,
         {event("Monetization", "Ad Requested", "Banner_Requested_InMobi"),
          "AdsHandler.IM_InitBanner(" + std::string(services::inMobiPropertyId) + ", " +
              services::inMobiLargeSlotId + "L)"},
         3},
        {"down to MobiGirl, which only logs, and whose hide does nothing",
         [](auto& a) {
             // Two failures move from 1 to 3 by way of AdMob, whose banner is started on the way.
             // The three log lines are the two shows and the final request; the hide adds none.
             a.NAS_BannerFailedToLoad(4);
             a.NAS_BannerFailedToLoad(8);
             a.NAS_HideBanner();
             a.NAS_InitBanner();
         },
         3,
         {amStart, event("Monetization", "Ad Requested", "Banner_Requested_MobiGirl")},
         3},
        {"past the end of the list: nothing more",
         [](auto& a) {
             // This failure moves the index to 4, the size of the list. The loaded report from 2
             // would have moved it back up from any position inside the list, but not from the
             // end.
             a.NAS_BannerFailedToLoad(10);
             a.NAS_BannerLoaded(2);
             a.NAS_InitBanner();
             a.NAS_ShowBanner();
             a.NAS_HideBanner();
             a.NAS_BannerFailedToLoad(10);
         },
         4,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No initialize() in this loop, since it would break the story.
        c.act(ads);
        EXPECT_EQ(ads.bannerIndex(), c.index);
        EXPECT_EQ(takeCalls(), c.calls);
        // Only the number of lines is checked here; their wording is covered by the next test.
        EXPECT_EQ(takeLog().size(), c.logLines);
    }
}

TEST_F(AdMediation, BannerLogLinesNameTheMethodAndTheNetwork) {
    initialize();
    // iAds has a name and log lines but no platform calls, so its show and hide leave no trace in
    // the calls. The failure then shows AdMob, which starts the banner without a request report,
    // leaving just two calls in the end.
    ads.setBannerPriorities({1, 8});
    ads.NAS_InitBanner();
    ads.NAS_ShowBanner();
    ads.NAS_HideBanner();
    ads.NAS_BannerFailedToLoad(1);
    EXPECT_EQ(logLines, (Strings{
                            "Kippo Ad Services | Ad Type: Banner | Method: Init | Network: iAds",
                            "Kippo Ad Services | Ad Type: Banner | Method: Show | Network: iAds",
                            "Kippo Ad Services | Ad Type: Banner | Method: Hide | Network: iAds",
                            "Kippo Ad Services | Ad Type: Banner | Method: Show | Network: AdMob",
                        }));
    EXPECT_EQ(calls(), (Strings{event("Monetization", "Ad Requested", "Banner_Requested_iAds"),
                                "AdsHandler.adMobInitializeBanner(" + kUnit + ")"}));
}

TEST_F(AdMediation, ChartboostCachesAndShowsAtTheStartLocationOnlyForGameStart) {
    // The placement is compared exactly: the empty name and "Game_Start" with capitals both fall
    // to the location used for every other placement.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"game_start", "cb_rev_loop"}, {"game_mid", "cb_end_loop"},
        {"game_end", "cb_end_loop"},   {"game_incentive", "cb_end_loop"},
        {"", "cb_end_loop"},           {"Game_Start", "cb_end_loop"},
    };
    for (const auto& [placement, location] : cases) {
        SCOPED_TRACE(placement);
        // Called directly and without initialising: these two functions only choose the location
        // and call the bridge. The reports and the start calls come from the functions that work
        // through a whole list, so neither appears in the expected calls.
        ads.NAS_CB_InitInterstitial(placement);
        ads.NAS_CB_ShowInterstitial(placement);
        EXPECT_EQ(takeCalls(),
                  (Strings{std::string("ChartboostBridge.cacheInterstitial(") + location + ")",
                           cbShow(location)}));
    }
}

TEST_F(AdMediation, InMobiAsksForTheSlotThatFitsTheFrameHeight) {
    const std::string large = services::inMobiLargeSlotId;
    const std::string medium = services::inMobiMediumSlotId;
    const std::string small = services::inMobiSmallSlotId;
    // The limits are lower bounds: under 320 there is no request, from 320 the small slot, from
    // 468 the medium one and from 720 the large one. The fractions show that the height is not
    // rounded up: 319.9 still asks for nothing and 467.9 still gets the small slot.
    const std::vector<std::pair<float, std::string>> cases = {
        {200, ""},     {319, ""},     {319.9f, ""},  {320, small}, {467, small},  {467.9f, small},
        {468, medium}, {640, medium}, {719, medium}, {720, large}, {1024, large}, {2048, large},
    };
    for (const auto& [height, slot] : cases) {
        SCOPED_TRACE(height);
        eng::Director::shared().setFrameSize({480, height});
        ads.NAS_IM_InitBanner();
        Strings expected;
        // An empty slot in the table stands for no call at all. Otherwise the id is followed by L,
        // because describe() marks a 64-bit argument that way.
        if (!slot.empty()) {
            expected.push_back("AdsHandler.IM_InitBanner(" +
                               std::string(services::inMobiPropertyId) + ", " + slot + "L)");
        }
        EXPECT_EQ(takeCalls(), expected);
    }
    // Puts back the frame size the banner test uses, because the shared director would otherwise
    // carry the last height, 2048, into later tests.
    eng::Director::shared().setFrameSize({600, 800});
}

// Every bridge operation: the exact call, and no local reference left behind.
TEST_F(AdMediation, EachBridgeMakesItsOneCall) {
    // Some arguments stop at the bridge: the second argument of AM_initBanner makes no difference
    // to the call, and the text given to DD_presentDriverDigitalVideoAd is not passed on.
    struct Case {
        std::function<void()> call;
        std::string expected;
    } cases[] = {
        {[] { AdMobX::AM_initBanner("unit/1", 0); }, "AdsHandler.adMobInitializeBanner(unit/1)"},
        {[] { AdMobX::AM_initBanner("unit/1", 1); }, "AdsHandler.adMobInitializeBanner(unit/1)"},
        {[] { AdMobX::AM_hideBanner(); }, "AdsHandler.adMobHideBanner()"},
        {[] { AdMobX::AM_presentInterstial(); }, "AdsHandler.adMobPresentInterstaial()"},
        {[] { DriverDigital::DD_initDriverDigitalVideoAd(); }, "AdsHandler.cacheDigitalVideoAds()"},
        {[] { DriverDigital::DD_presentDriverDigitalVideoAd("abc"); },
         "AdsHandler.presentDigitalVideoAds()"},
        {[] { HeyZapX::HZ_InitInterstitial("main_menu", 123456789); },
         "AdsHandler.initHZInterstitial(main_menu, 123456789)"},
        {[] { HeyZapX::HZ_ShowInterstitial("main_menu"); },
         "AdsHandler.showHZInterstitial(main_menu)"},
        {[] { HeyZapX::HZ_InitIncentiveAd(); }, "AdsHandler.initHZIncentivizedAd()"},
        {[] { HeyZapX::HZ_ShowIncentiveAd(); }, "AdsHandler.showHZIncentivizedAd()"},
        {[] { LeadboltX::startAds("987654321"); }, "AdsHandler.startLeadBoltServices(987654321)"},
        {[] { LeadboltX::hideBannerAds(); }, "AdsHandler.hideLeadBoltBannerAd()"},
        {[] { InMobiX::IM_initBanenr("prop", 999999999); },
         "AdsHandler.IM_InitBanner(prop, 999999999L)"},
        {[] { ChartboostX::sharedChartboostX()->setAppId("id"); }, "ChartboostBridge.setAppId(id)"},
        {[] { ChartboostX::sharedChartboostX()->setAppSignature("sig"); },
         "ChartboostBridge.setAppSignature(sig)"},
        {[] { ChartboostX::sharedChartboostX()->startSession(); }, "ChartboostBridge.install()"},
        {[] { ChartboostX::sharedChartboostX()->cacheInterstitial("x"); },
         "ChartboostBridge.cacheInterstitial(x)"},
        {[] { ChartboostX::sharedChartboostX()->showInterstitial("x"); },
         "ChartboostBridge.showInterstitial(x)"},
        {[] { ChartboostX::sharedChartboostX()->cacheMoreApps(); },
         "ChartboostBridge.cacheMoreApps()"},
        {[] { ChartboostX::sharedChartboostX()->showMoreApps(); },
         "ChartboostBridge.showMoreApps()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.call();
        EXPECT_EQ(takeCalls(), (Strings{c.expected}));
        // Checked after every single call, so a reference left behind is reported under the
        // operation that left it.
        EXPECT_EQ(jvm.liveLocalRefs(), 0u);
    }
    // Repeated calls must return the same object, so that state set through one caller is seen by
    // the next.
    EXPECT_EQ(LeadboltX::sharedLeadboltX(), LeadboltX::sharedLeadboltX());
    EXPECT_EQ(ChartboostX::sharedChartboostX()->getDelegate(), nullptr);
}

TEST_F(AdMediation, TheMessageBoxNeedsBothTexts) {
    // Only a null pointer suppresses the box. An empty title or message still counts as text and
    // is shown, which gives lines such as "message box: : message".
    struct Case {
        const char* title;
        const char* message;
        bool shown;
    } cases[] = {
        {nullptr, "message", false}, {"title", nullptr, false}, {nullptr, nullptr, false},
        {"title", "message", true},  {"", "message", true},     {"title", "", true},
    };
    for (const Case& c : cases) {
        // Null is replaced by a visible word first, because building a std::string from a null
        // pointer is undefined behaviour.
        SCOPED_TRACE(std::string(c.title ? c.title : "(null)") + " / " +
                     (c.message ? c.message : "(null)"));
        ads.NAS_showNativeMessageBox(c.title, c.message);
        auto shown = logStartingWith("message box:");
        if (c.shown) {
            EXPECT_EQ(shown, (Strings{std::string("message box: ") + c.title + ": " + c.message}));
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Needed between cases, since logStartingWith only reads the log: a box shown by one case
        // would otherwise be found again by the next.
        takeLog();
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(AdMediation, InstalledSignInAndRewardReportsOnlyLog) {
    // Any value other than 0 counts as installed, negative ones too, and the result line is
    // written before the "called!" line. The sign-in status has texts for 0, 1 and 2 only; other
    // values write nothing.
    struct Case {
        std::function<void(KippoAdServiceX&)> report;
        Strings lines;
    } cases[] = {
        {[](auto& a) { a.NAS_checkApplicationInstalled(1); },
         {"isAppInstalled TRUE!", "isAppInstalled called!"}},
        {[](auto& a) { a.NAS_checkApplicationInstalled(-7); },
         {"isAppInstalled TRUE!", "isAppInstalled called!"}},
        {[](auto& a) { a.NAS_checkApplicationInstalled(0); },
         {"isAppInstalled FALSE!", "isAppInstalled called!"}},
        {[](auto& a) { a.NAS_signInStatus(0); }, {"GPS>> status connected"}},
        {[](auto& a) { a.NAS_signInStatus(1); }, {"GPS>> status failed"}},
        {[](auto& a) { a.NAS_signInStatus(2); }, {"GPS>> status suspended"}},
        {[](auto& a) { a.NAS_signInStatus(3); }, {}},
        {[](auto& a) { a.NAS_signInStatus(-1); }, {}},
        {[](auto& a) { a.NAS_RewardUser(); }, {"Reward Called!"}},
    };
    initialize();
    // Stored beforehand so that the checks at the end can show that none of these reports uses up
    // a waiting interstitial; the log line it writes is then thrown away.
    ads.NAS_InterstitialReady(6, "game_start");
    takeLog();
    for (const Case& c : cases) {
        c.report(ads);
        EXPECT_EQ(takeLog(), c.lines);
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(ads.readyNetworks("game_start"), (KippoAdServiceX::NetworkList{6}));
    EXPECT_EQ(ads.bannerIndex(), 0u);
}

// The Chartboost signature goes to the kit and nowhere else: not into the log, whether the
// platform side has the kit or not.
TEST_F(AdMediation, TheChartboostSignatureIsNeverLogged) {
    const std::string secret = services::chartboostAppSignature;
    // The same hooks in the same order as the launch test, held in a lambda so that the identical
    // sequence can run against both platform sides.
    auto launch = [this] {
        ads.NAS_Initialize();
        ads.NAS_InitBanner();
        ads.NAS_InitAllInterstitial("game_start");
        ads.NAS_InitAllInterstitial("game_end");
        ads.NAS_CB_InitMoreApps();
    };
    // Nothing takes the log between the two launches, so the search below covers the lines of
    // both.
    launch();
    eng::java::LocalJvm bare;  // a platform side without a single method: every lookup fails
    eng::java::setVM(bare.vm());
    launch();
    // The VM must point back at `jvm` before `bare` goes out of scope; otherwise the bridges would
    // hold a pointer to a destroyed VM until TearDown.
    eng::java::setVM(jvm.vm());
    // An empty log would let the loop below pass without checking anything, so the test stops here
    // in that case.
    ASSERT_FALSE(logLines.empty());
    for (const auto& line : logLines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Confirms that the second launch really ran without the kit: no call was recorded, because no
    // lookup succeeded.
    EXPECT_TRUE(bare.calls().empty());
}

}  // namespace
