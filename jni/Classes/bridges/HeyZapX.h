// HeyZapX: the Heyzap interstitial and rewarded ("incentivized") ad on the platform side (class
// AdsHandler). A missing Java method makes a call do nothing.
#pragma once

class HeyZapX {
public:
    // Starts Heyzap with the application id and loads an interstitial for `tag`.
    static void HZ_InitInterstitial(const char* tag, int heyzapId);
    static void HZ_ShowInterstitial(const char* tag);
    static void HZ_InitIncentiveAd();
    static void HZ_ShowIncentiveAd();
};
