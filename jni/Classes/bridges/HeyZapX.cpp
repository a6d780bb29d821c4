/*
 * Forwards loading and showing of the Heyzap interstitial and rewarded ad to Java; only the
 * interstitial calls carry a tag.
 */
#include "bridges/HeyZapX.h"

#include "bridges/AdsHandlerClass.h"
#include "engine/java/Java.h"

void HeyZapX::HZ_InitInterstitial(const char* tag, int heyzapId) {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "initHZInterstitial",
                                    "(Ljava/lang/String;I)V", tag, heyzapId);
}

void HeyZapX::HZ_ShowInterstitial(const char* tag) {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "showHZInterstitial", "(Ljava/lang/String;)V",
                                    tag);
}

void HeyZapX::HZ_InitIncentiveAd() {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "initHZIncentivizedAd", "()V");
}

void HeyZapX::HZ_ShowIncentiveAd() {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "showHZIncentivizedAd", "()V");
}
