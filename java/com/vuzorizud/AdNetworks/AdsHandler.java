// Stand-in for the application's platform-side AdsHandler class: analytics, screenshots,
// sharing and the ad network kits. Every static method the game calls records itself in
// dokkly.platform.PlatformCalls with its arguments; the native methods are the platform side's
// reports back into the game (libdokkly.so), callable from any thread.
package com.vuzorizud.AdNetworks;

import dokkly.platform.PlatformCalls;

public final class AdsHandler {
    private static final String NAME = "AdsHandler";

    private AdsHandler() {}

    // Analytics.
    public static void GAStartServices(String trackingId) {
        PlatformCalls.record(NAME, "GAStartServices", trackingId);
    }

    public static void GASendScreenMeasure(String screenName) {
        PlatformCalls.record(NAME, "GASendScreenMeasure", screenName);
    }

    public static void GASendEvent(String category, String action, String label) {
        PlatformCalls.record(NAME, "GASendEvent", category, action, label);
    }

    // Screenshot and share.
    public static void saveScreenshotToGallery(String albumName) {
        PlatformCalls.record(NAME, "saveScreenshotToGallery", albumName);
    }

    public static void viralShare(String subject, String message, String tag) {
        PlatformCalls.record(NAME, "viralShare", subject, message, tag);
    }

    // AdMob.
    public static void adMobInitializeBanner(String unitId) {
        PlatformCalls.record(NAME, "adMobInitializeBanner", unitId);
    }

    public static void adMobHideBanner() { PlatformCalls.record(NAME, "adMobHideBanner"); }

    public static void adMobPresentInterstaial() {
        PlatformCalls.record(NAME, "adMobPresentInterstaial");
    }

    // DriverDigital.
    public static void cacheDigitalVideoAds() {
        PlatformCalls.record(NAME, "cacheDigitalVideoAds");
    }

    public static void presentDigitalVideoAds() {
        PlatformCalls.record(NAME, "presentDigitalVideoAds");
    }

    // Heyzap.
    public static void initHZInterstitial(String tag, int heyzapId) {
        PlatformCalls.record(NAME, "initHZInterstitial", tag, heyzapId);
    }

    public static void showHZInterstitial(String tag) {
        PlatformCalls.record(NAME, "showHZInterstitial", tag);
    }

    public static void initHZIncentivizedAd() {
        PlatformCalls.record(NAME, "initHZIncentivizedAd");
    }

    public static void showHZIncentivizedAd() {
        PlatformCalls.record(NAME, "showHZIncentivizedAd");
    }

    // Leadbolt.
    public static void startLeadBoltServices(String sectionId) {
        PlatformCalls.record(NAME, "startLeadBoltServices", sectionId);
    }

    public static void hideLeadBoltBannerAd() {
        PlatformCalls.record(NAME, "hideLeadBoltBannerAd");
    }

    // InMobi.
    public static void IM_InitBanner(String propertyId, long slot) {
        PlatformCalls.record(NAME, "IM_InitBanner", propertyId, slot);
    }

    // Reports into the game. Each copies its arguments and is handled on the render thread at
    // the next frame.
    public static native void signInStatus(int status);

    public static native void checkApplicationInstalled(int installed);

    public static native void rewardUser();

    public static native void showNativeMessageBox(String title, String message);

    public static native void bannerLoaded(int networkId);

    public static native void bannerFailedToLoad(int networkId);

    public static native void interstitialReady(int networkId, String placement);

    public static native void interstitialFailedToLoad(int networkId, String placement);
}
