// AdMobX: the AdMob banner and interstitial on the platform side (class AdsHandler), one static
// call each. A missing Java method makes a call do nothing; nothing is reported back here.
#pragma once

class AdMobX {
public:
    // Requests (and shows) the banner of `unitId`. `flag` is accepted for the callers' sake and
    // not forwarded: every flag makes the same call.
    static void AM_initBanner(const char* unitId, int flag);
    static void AM_hideBanner();
    // Shows the interstitial the platform side has loaded.
    static void AM_presentInterstial();
};
