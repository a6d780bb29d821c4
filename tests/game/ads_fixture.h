// The ad tests' platform side: an in-process Java stand-in with every method the ad mediation
// and its bridges call (class, name and JNI signature as the platform side declares them, so a
// call with another name or signature fails its lookup and is missing from the record), the
// engine log captured, and calls written as short sentences for comparing with a table:
//   AdsHandler.GASendEvent(Monetization, Ad Requested, Banner_Requested_AdMob)
//   ChartboostBridge.install()
//   AdsHandler.IM_InitBanner(0123…, 100000001L)
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/java/Java.h"
#include "engine/java/LocalJvm.h"

namespace adstest {

inline constexpr char kAdsHandler[] = "com/vuzorizud/AdNetworks/AdsHandler";
inline constexpr char kChartboost[] = "com/vuzorizud/AdNetworks/ChartboostBridge";

struct PlatformMethod {
    const char* classPath;
    const char* name;
    const char* signature;
};

// The platform side's methods that the mediation reaches.
inline const std::vector<PlatformMethod>& platformMethods() {
    static const std::vector<PlatformMethod> methods = {
        {kAdsHandler, "GASendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {kAdsHandler, "adMobInitializeBanner", "(Ljava/lang/String;)V"},
        {kAdsHandler, "adMobHideBanner", "()V"},
        {kAdsHandler, "adMobPresentInterstaial", "()V"},
        {kAdsHandler, "cacheDigitalVideoAds", "()V"},
        {kAdsHandler, "presentDigitalVideoAds", "()V"},
        {kAdsHandler, "initHZInterstitial", "(Ljava/lang/String;I)V"},
        {kAdsHandler, "showHZInterstitial", "(Ljava/lang/String;)V"},
        {kAdsHandler, "initHZIncentivizedAd", "()V"},
        {kAdsHandler, "showHZIncentivizedAd", "()V"},
        {kAdsHandler, "startLeadBoltServices", "(Ljava/lang/String;)V"},
        {kAdsHandler, "hideLeadBoltBannerAd", "()V"},
        {kAdsHandler, "IM_InitBanner", "(Ljava/lang/String;J)V"},
        {kChartboost, "setAppId", "(Ljava/lang/String;)V"},
        {kChartboost, "setAppSignature", "(Ljava/lang/String;)V"},
        {kChartboost, "install", "()V"},
        {kChartboost, "cacheInterstitial", "(Ljava/lang/String;)V"},
        {kChartboost, "showInterstitial", "(Ljava/lang/String;)V"},
        {kChartboost, "cacheMoreApps", "()V"},
        {kChartboost, "showMoreApps", "()V"},
    };
    return methods;
}

inline std::string describe(const eng::java::JavaCall& call) {
    std::string text =
        call.classPath.substr(call.classPath.rfind('/') + 1) + "." + call.method + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) text += ", ";
        const auto& arg = call.args[i];
        if (auto s = std::get_if<std::string>(&arg)) {
            text += *s;
        } else if (auto n = std::get_if<int32_t>(&arg)) {
            text += std::to_string(*n);
        } else if (auto l = std::get_if<int64_t>(&arg)) {
            text += std::to_string(*l) + "L";
        } else if (std::holds_alternative<std::monostate>(arg)) {
            text += "null";
        } else {
            text += "?";
        }
    }
    return text + ")";
}

class AdsPlatform : public ::testing::Test {
protected:
    // `onCall` (optional) runs for every call, on the calling thread.
    void registerPlatform(std::function<void(const eng::java::JavaCall&)> onCall = {}) {
        for (const auto& m : platformMethods()) {
            jvm.registerStaticMethod(m.classPath, m.name, m.signature, onCall);
        }
    }
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        eng::java::setVM(jvm.vm());
        eng::EngineThreadQueue::shared().clear();
    }
    void TearDown() override {
        eng::EngineThreadQueue::shared().clear();
        eng::java::setVM(nullptr);
        eng::setLogSink({});
        eng::setLogToStderr(true);
    }

    // The calls made since the last clear, described.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& call : jvm.calls()) out.push_back(describe(call));
        return out;
    }
    // Calls and log lines taken since the last take, and forgotten.
    std::vector<std::string> takeCalls() {
        auto out = calls();
        jvm.clearCalls();
        return out;
    }
    std::vector<std::string> takeLog() {
        auto out = std::move(logLines);
        logLines.clear();
        return out;
    }
    // Log lines that begin with `prefix`.
    std::vector<std::string> logStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : logLines) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }

    eng::java::LocalJvm jvm;
    std::vector<std::string> logLines;
};

}  // namespace adstest
