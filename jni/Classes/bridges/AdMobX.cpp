/*
 * Turns each AdMob request into one static Java call and keeps no state between calls.
 */
#include "bridges/AdMobX.h"

#include "bridges/AdsHandlerClass.h"
#include "engine/java/Java.h"

void AdMobX::AM_initBanner(const char* unitId, int /*flag*/) {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "adMobInitializeBanner",
                                    "(Ljava/lang/String;)V", unitId);
}

void AdMobX::AM_hideBanner() {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "adMobHideBanner", "()V");
}

void AdMobX::AM_presentInterstial() {
    // Java methods are found by name, so this spelling must match the Java side exactly.
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "adMobPresentInterstaial", "()V");
}
