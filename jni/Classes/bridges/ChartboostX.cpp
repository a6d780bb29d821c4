/*
 * Forwards session, interstitial and more-apps requests to static methods of the Chartboost bridge
 * class. The id and signature are not kept here but go straight to Java.
 */
#include "bridges/ChartboostX.h"

#include "engine/java/Java.h"

namespace {
// JNI signatures: kText takes one String, kNone takes nothing, and both return void.
constexpr char kText[] = "(Ljava/lang/String;)V";
constexpr char kNone[] = "()V";
}  // namespace

ChartboostX* ChartboostX::sharedChartboostX() {
    // A static local is initialised once, even when several threads make the first call together.
    static ChartboostX* shared = new ChartboostX();
    return shared;
}

void ChartboostX::setAppId(const char* appId) {
    eng::java::callStaticVoidMethod(kBridgeClass, "setAppId", kText, appId);
}

void ChartboostX::setAppSignature(const char* appSignature) {
    eng::java::callStaticVoidMethod(kBridgeClass, "setAppSignature", kText, appSignature);
}

void ChartboostX::startSession() {
    eng::java::callStaticVoidMethod(kBridgeClass, "install", kNone);
}

void ChartboostX::cacheInterstitial(const char* location) {
    eng::java::callStaticVoidMethod(kBridgeClass, "cacheInterstitial", kText, location);
}

void ChartboostX::showInterstitial(const char* location) {
    eng::java::callStaticVoidMethod(kBridgeClass, "showInterstitial", kText, location);
}

void ChartboostX::cacheMoreApps() {
    eng::java::callStaticVoidMethod(kBridgeClass, "cacheMoreApps", kNone);
}

void ChartboostX::showMoreApps() {
    eng::java::callStaticVoidMethod(kBridgeClass, "showMoreApps", kNone);
}
