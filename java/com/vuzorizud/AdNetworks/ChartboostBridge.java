// Stand-in for the Chartboost kit's Java bridge class. Its static methods record themselves in
// dokkly.platform.PlatformCalls; its native methods are the kit's questions (answered by the
// game at once, on the calling thread) and events (handled on the render thread).
package com.vuzorizud.AdNetworks;

import dokkly.platform.PlatformCalls;

public final class ChartboostBridge {
    private static final String NAME = "ChartboostBridge";

    private ChartboostBridge() {}

    public static void setAppId(String appId) { PlatformCalls.record(NAME, "setAppId", appId); }

    public static void setAppSignature(String appSignature) {
        PlatformCalls.record(NAME, "setAppSignature", appSignature);
    }

    public static void install() { PlatformCalls.record(NAME, "install"); }

    public static void cacheInterstitial(String location) {
        PlatformCalls.record(NAME, "cacheInterstitial", location);
    }

    public static void showInterstitial(String location) {
        PlatformCalls.record(NAME, "showInterstitial", location);
    }

    public static void cacheMoreApps() { PlatformCalls.record(NAME, "cacheMoreApps"); }

    public static void showMoreApps() { PlatformCalls.record(NAME, "showMoreApps"); }

    public static native boolean shouldRequestInterstitial(String location);

    public static native boolean shouldDisplayInterstitial(String location);

    public static native void didCacheInterstitial(String location);

    public static native void didFailToLoadInterstitial(String location);

    public static native void didDismissInterstitial(String location);

    public static native void didCloseInterstitial(String location);

    public static native void didClickInterstitial(String location);

    public static native boolean shouldDisplayLoadingViewForMoreApps();

    public static native boolean shouldRequestMoreApps();

    public static native boolean shouldDisplayMoreApps();

    public static native void didFailToLoadMoreApps();

    public static native void didDismissMoreApps();

    public static native void didCloseMoreApps();

    public static native void didClickMoreApps();
}
