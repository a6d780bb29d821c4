// The native methods of the platform side's AdsHandler class: its reports about ads, sign-in and
// installed apps. Each runs on whichever Java thread the platform side uses, copies its
// arguments (a null string stays distinct from an empty one) and posts the report to the
// engine-thread queue, so the mediation receives every report on the engine thread, in the order
// each Java thread sent them. Exported by their JNI names.
#include "jni/AdsHandlerNatives.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ads/KippoAdServiceX.h"
#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/java/Java.h"

using dokkly::KippoAdServiceX;

namespace {

void post(std::function<void(KippoAdServiceX&)> report) {
    eng::EngineThreadQueue::shared().post(
        [report = std::move(report)] { report(*KippoAdServiceX::sharedKippoAdServiceX()); });
}

// Posts an interstitial report (`method` is the native's name, for the log). A report needs its
// placement; one without is dropped with a log line.
void postInterstitialReport(JNIEnv* env, jint networkId, jstring placement, const char* method,
                            void (KippoAdServiceX::*report)(int, const std::string&)) {
    std::optional<std::string> text = eng::java::toStdString(env, placement);
    if (!text) {
        eng::log("AdsHandler.%s: no placement given, report dropped", method);
        return;
    }
    post([networkId, report, text = std::move(*text)](KippoAdServiceX& ads) {
        (ads.*report)(networkId, text);
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(
    JNIEnv* env, jclass, jint networkId, jstring placement) {
    postInterstitialReport(env, networkId, placement, "interstitialReady",
                           &KippoAdServiceX::NAS_InterstitialReady);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad(
    JNIEnv* env, jclass, jint networkId, jstring placement) {
    postInterstitialReport(env, networkId, placement, "interstitialFailedToLoad",
                           &KippoAdServiceX::NAS_InterstitialFailedToLoad);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass,
                                                                             jint networkId) {
    post([networkId](KippoAdServiceX& ads) { ads.NAS_BannerLoaded(networkId); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass,
                                                                                   jint networkId) {
    post([networkId](KippoAdServiceX& ads) { ads.NAS_BannerFailedToLoad(networkId); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_showNativeMessageBox(
    JNIEnv* env, jclass, jstring title, jstring message) {
    post([title = eng::java::toStdString(env, title),
          message = eng::java::toStdString(env, message)](KippoAdServiceX& ads) {
        ads.NAS_showNativeMessageBox(title ? title->c_str() : nullptr,
                                     message ? message->c_str() : nullptr);
    });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_checkApplicationInstalled(
    JNIEnv*, jclass, jint installed) {
    post([installed](KippoAdServiceX& ads) { ads.NAS_checkApplicationInstalled(installed); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass,
                                                                             jint status) {
    post([status](KippoAdServiceX& ads) { ads.NAS_signInStatus(status); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass) {
    post([](KippoAdServiceX& ads) { ads.NAS_RewardUser(); });
}

}  // extern "C"
