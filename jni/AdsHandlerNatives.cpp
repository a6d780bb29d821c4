// The native methods of the platform side's AdsHandler class: its reports about ads, sign-in and
// installed apps. Each runs on whichever Java thread the platform side uses, copies its
// arguments (a null string stays distinct from an empty one) and posts the report to the
// engine-thread queue, so the mediation receives every report on the engine thread, in the order
// each Java thread sent them. Once the game has ended every report is ignored (GameEnd.h).
// Exported by their JNI names.
#include "jni/AdsHandlerNatives.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ads/KippoAdServiceX.h"
#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/java/Java.h"
#include "jni/GameEnd.h"

using dokkly::KippoAdServiceX;

namespace {

// Posts `report` for the engine thread, unless the game has ended. `native` names the native
// method for the log.
void post(const char* native, std::function<void(KippoAdServiceX&)> report) {
    if (dokkly::host::ignoredAfterEnd(native)) return;
    eng::EngineThreadQueue::shared().post(
        [report = std::move(report)] { report(*KippoAdServiceX::sharedKippoAdServiceX()); });
}

// Posts an interstitial report (`native` is the native's name, for the log). A report needs its
// placement; one without is dropped with a log line.
void postInterstitialReport(JNIEnv* env, jint networkId, jstring placement, const char* native,
                            void (KippoAdServiceX::*report)(int, const std::string&)) {
    if (dokkly::host::ignoredAfterEnd(native)) return;
    std::optional<std::string> text = eng::java::toStdString(env, placement);
    if (!text) {
        eng::log("%s: no placement given, report dropped", native);
        return;
    }
    post(native, [networkId, report, text = std::move(*text)](KippoAdServiceX& ads) {
        (ads.*report)(networkId, text);
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(
    JNIEnv* env, jclass, jint networkId, jstring placement) {
    postInterstitialReport(env, networkId, placement, "AdsHandler.interstitialReady",
                           &KippoAdServiceX::NAS_InterstitialReady);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad(
    JNIEnv* env, jclass, jint networkId, jstring placement) {
    postInterstitialReport(env, networkId, placement, "AdsHandler.interstitialFailedToLoad",
                           &KippoAdServiceX::NAS_InterstitialFailedToLoad);
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass,
                                                                             jint networkId) {
    post("AdsHandler.bannerLoaded",
         [networkId](KippoAdServiceX& ads) { ads.NAS_BannerLoaded(networkId); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass,
                                                                                   jint networkId) {
    post("AdsHandler.bannerFailedToLoad",
         [networkId](KippoAdServiceX& ads) { ads.NAS_BannerFailedToLoad(networkId); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_showNativeMessageBox(
    JNIEnv* env, jclass, jstring title, jstring message) {
    post("AdsHandler.showNativeMessageBox",
         [title = eng::java::toStdString(env, title),
          message = eng::java::toStdString(env, message)](KippoAdServiceX& ads) {
             ads.NAS_showNativeMessageBox(title ? title->c_str() : nullptr,
                                          message ? message->c_str() : nullptr);
         });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_checkApplicationInstalled(
    JNIEnv*, jclass, jint installed) {
    post("AdsHandler.checkApplicationInstalled",
         [installed](KippoAdServiceX& ads) { ads.NAS_checkApplicationInstalled(installed); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass,
                                                                             jint status) {
    post("AdsHandler.signInStatus",
         [status](KippoAdServiceX& ads) { ads.NAS_signInStatus(status); });
}

JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass) {
    post("AdsHandler.rewardUser", [](KippoAdServiceX& ads) { ads.NAS_RewardUser(); });
}

}  // extern "C"
