// LeadboltX: the Leadbolt banner on the platform side (class AdsHandler). A missing Java method
// makes a call do nothing.
#pragma once

class LeadboltX {
public:
    // The process-wide object, created on first use and never destroyed. It holds nothing: the
    // operations below are class-level.
    static LeadboltX* sharedLeadboltX();

    // Starts Leadbolt and shows the banner of section `sectionId`.
    static void startAds(const char* sectionId);
    static void hideBannerAds();
};
