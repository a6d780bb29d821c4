#include "visit/AppDelegate.h"

#include <ctime>

#include "ads/KippoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "dokkly/Services.h"
#include "engine/base/Random.h"
#include "engine/res/FileUtils.h"
#include "engine/scene/Director.h"
#include "visit/Routes.h"

using namespace dokkly;

namespace {

// The design height the content scale factor is measured against (points).
constexpr float kDesignHeight = 1024;

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // A new sequence each launch, seeded with the time of day in seconds. A `--seed` run has
    // locked both generators before launch, so this seed is ignored there.
    eng::random::seed48(static_cast<long>(std::time(nullptr)));

    eng::FileUtils::shared().setResourceDirectory("Cross");

    eng::Director& director = eng::Director::shared();
    // The window is the frame's game area, so the design's height fills the window's.
    director.setContentScaleFactor(kDesignHeight / director.getWinSize().height);
    director.setDisplayStats(false);
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60.0);

    // Before the first screen, so the title screen's name is the first measurement.
    GoogleAnalyticsX::GA_initServices(services::analyticsTrackingId);

    director.runWithScene(buildScreen(ScreenId::Title));

    KippoAdServiceX* ads = KippoAdServiceX::sharedKippoAdServiceX();
    ads->NAS_Initialize();
    ads->NAS_InitBanner();
    ads->NAS_InitAllInterstitial("game_start");
    ads->NAS_InitAllInterstitial("game_end");
    ads->NAS_CB_InitMoreApps();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::shared().pause();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::shared().resume();
}
