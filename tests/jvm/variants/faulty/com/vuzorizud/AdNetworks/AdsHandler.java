// A faulty platform side for the JVM tests, put ahead of the regular stand-in on the class
// path: it has no GASendEvent at all, and its GASendScreenMeasure records the call and then
// throws. The game must go on as if analytics were not there.
package com.vuzorizud.AdNetworks;

import dokkly.platform.PlatformCalls;

public final class AdsHandler {
    private static final String NAME = "AdsHandler";

    private AdsHandler() {}

    public static void GAStartServices(String trackingId) {
        PlatformCalls.record(NAME, "GAStartServices", trackingId);
    }

    public static void GASendScreenMeasure(String screenName) {
        PlatformCalls.record(NAME, "GASendScreenMeasure", screenName);
        throw new IllegalStateException("analytics service is down");
    }

    public static void saveScreenshotToGallery(String albumName) {
        PlatformCalls.record(NAME, "saveScreenshotToGallery", albumName);
    }
    public static void viralShare(String subject, String message, String tag) {
        PlatformCalls.record(NAME, "viralShare", subject, message, tag);
    }
    public static void adMobInitializeBanner(String unitId) {
        PlatformCalls.record(NAME, "adMobInitializeBanner", unitId);
    }
    public static void adMobHideBanner() { PlatformCalls.record(NAME, "adMobHideBanner"); }
    public static void adMobPresentInterstaial() {
        PlatformCalls.record(NAME, "adMobPresentInterstaial");
    }
    public static void cacheDigitalVideoAds() {
        PlatformCalls.record(NAME, "cacheDigitalVideoAds");
    }
    public static void presentDigitalVideoAds() {
        PlatformCalls.record(NAME, "presentDigitalVideoAds");
    }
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
    public static void startLeadBoltServices(String sectionId) {
        PlatformCalls.record(NAME, "startLeadBoltServices", sectionId);
    }
    public static void hideLeadBoltBannerAd() {
        PlatformCalls.record(NAME, "hideLeadBoltBannerAd");
    }
    public static void IM_InitBanner(String propertyId, long slot) {
        PlatformCalls.record(NAME, "IM_InitBanner", propertyId, slot);
    }

    public static native void signInStatus(int status);
    public static native void checkApplicationInstalled(int installed);
    public static native void rewardUser();
    public static native void showNativeMessageBox(String title, String message);
    public static native void bannerLoaded(int networkId);
    public static native void bannerFailedToLoad(int networkId);
    public static native void interstitialReady(int networkId, String placement);
    public static native void interstitialFailedToLoad(int networkId, String placement);
}
