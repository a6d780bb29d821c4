/*
 * Sends analytics to Java as text, one static call per start, screen or event, with nothing queued
 * or stored on this side.
 */
#include "bridges/GoogleAnalyticsX.h"

#include "engine/java/Java.h"

namespace {
constexpr char kAdsHandler[] = "com/vuzorizud/AdNetworks/AdsHandler";
}

void GoogleAnalyticsX::GA_initServices(const char* trackingId) {
    eng::java::callStaticVoidMethod(kAdsHandler, "GAStartServices", "(Ljava/lang/String;)V",
                                    trackingId);
}

void GoogleAnalyticsX::GA_sendScreenMeasurement(const char* screenName) {
    eng::java::callStaticVoidMethod(kAdsHandler, "GASendScreenMeasure", "(Ljava/lang/String;)V",
                                    screenName);
}

void GoogleAnalyticsX::GA_sendEvent(const char* category, const char* action, const char* label) {
    // The three String parameters are matched by position only: swapping category, action and
    // label would still run but record the event under the wrong fields.
    eng::java::callStaticVoidMethod(kAdsHandler, "GASendEvent",
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                    category, action, label);
}
