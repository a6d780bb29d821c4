// The native methods of the Chartboost kit's Java bridge class (ChartboostX::kBridgeClass): the
// kit's questions and events. A question is answered at once on the calling Java thread, by the
// installed delegate or, without one (the game installs none), with yes. An event is copied and
// posted to the engine thread, where it goes to the delegate installed then, or is ignored. Once
// the game has ended (GameEnd.h) every question is answered no and every event ignored.
// Exported by their JNI names.
#include <jni.h>

#include <optional>
#include <string>
#include <utility>

#include "bridges/ChartboostX.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/java/Java.h"
#include "jni/GameEnd.h"

namespace {

// Null when no delegate is installed, so callers test the result before using it. The questions
// call this on the Java thread that asks, the events on the engine thread. The pointer is fetched
// again for each use and not kept between calls.
ChartboostXDelegate* delegate() {
    return ChartboostX::sharedChartboostX()->getDelegate();
}

// A null location becomes an empty string, so a delegate cannot tell the two apart. The conversion
// needs the JNIEnv of the calling thread, so it has to happen inside the native method and not in
// a posted task.
std::string locationOf(JNIEnv* env, jstring location) {
    return eng::java::toStdString(env, location).value_or(std::string());
}

// Asks the delegate; without one the answer is yes (the location is not read then). `native`
// names the native method for the log.
jboolean ask(const char* native, bool (ChartboostXDelegate::*question)(const std::string&),
             JNIEnv* env, jstring location) {
    // This test comes before the delegate is looked up; otherwise a game that has ended without a
    // delegate would still answer yes.
    if (dokkly::host::ignoredAfterEnd(native)) return JNI_FALSE;
    ChartboostXDelegate* d = delegate();
    // The || stops at a missing delegate, so the Java string is converted only when a delegate
    // will receive it. With a delegate, its own answer decides, on this thread and before the
    // native method returns.
    return !d || (d->*question)(locationOf(env, location)) ? JNI_TRUE : JNI_FALSE;
}

// The form for questions without a location. The type of the member pointer selects the overload,
// and the rules for the end of the game and for a missing delegate are the same.
jboolean ask(const char* native, bool (ChartboostXDelegate::*question)()) {
    if (dokkly::host::ignoredAfterEnd(native)) return JNI_FALSE;
    ChartboostXDelegate* d = delegate();
    return !d || (d->*question)() ? JNI_TRUE : JNI_FALSE;
}

// Takes the location as a finished C++ string, because a jstring argument is a local reference
// that ends when the native method returns, while the task may run later on another thread.
void postEvent(const char* native, void (ChartboostXDelegate::*event)(const std::string&),
               std::string location) {
    if (dokkly::host::ignoredAfterEnd(native)) return;
    // The task owns its copy of the location, so it depends on nothing from the Java call.
    eng::EngineThreadQueue::shared().post([event, location = std::move(location)] {
        // The delegate is looked up when the task runs and not when it is posted. One installed in
        // between receives the event, and one removed in between is not called.
        if (ChartboostXDelegate* d = delegate()) (d->*event)(location);
    });
}

// The form for events that carry no location; only the member pointer travels to the engine
// thread.
void postEvent(const char* native, void (ChartboostXDelegate::*event)()) {
    if (dokkly::host::ignoredAfterEnd(native)) return;
    eng::EngineThreadQueue::shared().post([event] {
        if (ChartboostXDelegate* d = delegate()) (d->*event)();
    });
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestInterstitial(
    JNIEnv* env, jclass, jstring location) {
    return ask("ChartboostBridge.shouldRequestInterstitial",
               &ChartboostXDelegate::shouldRequestInterstitial, env, location);
}

JNIEXPORT jboolean JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(
    JNIEnv* env, jclass, jstring location) {
    return ask("ChartboostBridge.shouldDisplayInterstitial",
               &ChartboostXDelegate::shouldDisplayInterstitial, env, location);
}

// The arguments are evaluated before postEvent is entered, so the location is copied here on the
// Java thread even if the event is then ignored.
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCacheInterstitial(
    JNIEnv* env, jclass, jstring location) {
    postEvent("ChartboostBridge.didCacheInterstitial", &ChartboostXDelegate::didCacheInterstitial,
              locationOf(env, location));
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didFailToLoadInterstitial(
    JNIEnv* env, jclass, jstring location) {
    postEvent("ChartboostBridge.didFailToLoadInterstitial",
              &ChartboostXDelegate::didFailToLoadInterstitial, locationOf(env, location));
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didDismissInterstitial(
    JNIEnv* env, jclass, jstring location) {
    postEvent("ChartboostBridge.didDismissInterstitial",
              &ChartboostXDelegate::didDismissInterstitial, locationOf(env, location));
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseInterstitial(
    JNIEnv* env, jclass, jstring location) {
    postEvent("ChartboostBridge.didCloseInterstitial", &ChartboostXDelegate::didCloseInterstitial,
              locationOf(env, location));
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didClickInterstitial(
    JNIEnv* env, jclass, jstring location) {
    postEvent("ChartboostBridge.didClickInterstitial", &ChartboostXDelegate::didClickInterstitial,
              locationOf(env, location));
}

// The Java caller waits for this result, so the delegate's answer cannot go through the engine
// queue as the events do.
JNIEXPORT jboolean JNICALL
Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayLoadingViewForMoreApps(JNIEnv*,
                                                                                   jclass) {
    return ask("ChartboostBridge.shouldDisplayLoadingViewForMoreApps",
               &ChartboostXDelegate::shouldDisplayLoadingViewForMoreApps);
}

JNIEXPORT jboolean JNICALL
Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestMoreApps(JNIEnv*, jclass) {
    return ask("ChartboostBridge.shouldRequestMoreApps",
               &ChartboostXDelegate::shouldRequestMoreApps);
}

JNIEXPORT jboolean JNICALL
Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayMoreApps(JNIEnv*, jclass) {
    return ask("ChartboostBridge.shouldDisplayMoreApps",
               &ChartboostXDelegate::shouldDisplayMoreApps);
}

// A failure is passed on like the other events; nothing here tries the load again.
JNIEXPORT void JNICALL
Java_com_vuzorizud_AdNetworks_ChartboostBridge_didFailToLoadMoreApps(JNIEnv*, jclass) {
    postEvent("ChartboostBridge.didFailToLoadMoreApps",
              &ChartboostXDelegate::didFailToLoadMoreApps);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didDismissMoreApps(JNIEnv*,
                                                                                         jclass) {
    postEvent("ChartboostBridge.didDismissMoreApps", &ChartboostXDelegate::didDismissMoreApps);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseMoreApps(JNIEnv*,
                                                                                       jclass) {
    postEvent("ChartboostBridge.didCloseMoreApps", &ChartboostXDelegate::didCloseMoreApps);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didClickMoreApps(JNIEnv*,
                                                                                       jclass) {
    postEvent("ChartboostBridge.didClickMoreApps", &ChartboostXDelegate::didClickMoreApps);
}

}  // extern "C"
