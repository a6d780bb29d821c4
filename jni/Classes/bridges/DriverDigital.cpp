/*
 * Passes the load and show requests for the video ad to Java as separate calls; nothing here
 * checks that a load finished first.
 */
#include "bridges/DriverDigital.h"

#include "bridges/AdsHandlerClass.h"
#include "engine/java/Java.h"

void DriverDigital::DD_initDriverDigitalVideoAd() {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "cacheDigitalVideoAds", "()V");
}

void DriverDigital::DD_presentDriverDigitalVideoAd(const char* /*tag*/) {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "presentDigitalVideoAds", "()V");
}
