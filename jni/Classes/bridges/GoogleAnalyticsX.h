// GoogleAnalyticsX: analytics on the platform side (class AdsHandler), one static call each.
// Text arguments are zero-terminated UTF-8; a missing Java method makes a call do nothing.
#pragma once

class GoogleAnalyticsX {
public:
    // Starts analytics with the tracking id.
    static void GA_initServices(const char* trackingId);
    // Records that the screen `screenName` was shown.
    static void GA_sendScreenMeasurement(const char* screenName);
    // Records the event (category, action, label).
    static void GA_sendEvent(const char* category, const char* action, const char* label);
};
