/*
 * Starts and hides the Leadbolt banner through static Java calls that never touch the shared
 * object.
 */
#include "bridges/LeadboltX.h"

#include "bridges/AdsHandlerClass.h"
#include "engine/java/Java.h"

LeadboltX* LeadboltX::sharedLeadboltX() {
    // Built on the first call; later calls return the same pointer.
    static LeadboltX* shared = new LeadboltX();
    return shared;
}

void LeadboltX::startAds(const char* sectionId) {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "startLeadBoltServices",
                                    "(Ljava/lang/String;)V", sectionId);
}

void LeadboltX::hideBannerAds() {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "hideLeadBoltBannerAd", "()V");
}
