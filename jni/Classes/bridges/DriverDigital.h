// DriverDigital: the DriverDigital video interstitial on the platform side (class AdsHandler).
// A missing Java method makes a call do nothing.
#pragma once

class DriverDigital {
public:
    // Asks the platform side to load a video ad; readiness comes back as "interstitialReady".
    static void DD_initDriverDigitalVideoAd();
    // Shows the loaded video ad. `tag` is accepted and not forwarded.
    static void DD_presentDriverDigitalVideoAd(const char* tag);
};
