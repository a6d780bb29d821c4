#include "desktop/Reports.h"

#include "engine/base/Log.h"
#include "engine/java/Java.h"
#include "jni/AdsHandlerNatives.h"

// The GameCenter native (the AdsHandler ones are declared in jni/AdsHandlerNatives.h).
extern "C" JNIEXPORT void JNICALL
Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv*, jclass, jstring);

namespace desktop {
namespace {

constexpr ReportSpec kReports[] = {
    {"interstitialReady", "is"},    {"interstitialFailedToLoad", "is"},
    {"bannerLoaded", "i"},          {"bannerFailedToLoad", "i"},
    {"showNativeMessageBox", "ss"}, {"checkApplicationInstalled", "i"},
    {"signInStatus", "i"},          {"rewardUser", ""},
    {"cloudDataReceived", "s"},
};

// Java strings made for one call, deleted when it returns.
class JavaStrings {
public:
    explicit JavaStrings(JNIEnv* env) : env_(env) {}
    ~JavaStrings() {
        for (jstring s : made_) env_->DeleteLocalRef(s);
    }
    jstring operator()(const ReportValue& v) {
        jstring s = eng::java::newStringUTF(env_, std::get<std::string>(v));
        if (s) made_.push_back(s);
        return s;
    }

private:
    JNIEnv* env_;
    std::vector<jstring> made_;
};

}  // namespace

std::span<const ReportSpec> reportSpecs() {
    return kReports;
}

const ReportSpec* findReport(std::string_view name) {
    for (const ReportSpec& spec : kReports) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

std::string reportNames() {
    std::string out;
    for (const ReportSpec& spec : kReports) {
        if (!out.empty()) out += ", ";
        out += spec.name;
    }
    return out;
}

std::string describeReportArgs(const ReportSpec& spec) {
    if (spec.args.empty()) return "no arguments";
    std::string out =
        std::to_string(spec.args.size()) + (spec.args.size() == 1 ? " argument (" : " arguments (");
    for (size_t i = 0; i < spec.args.size(); ++i) {
        if (i) out += ", ";
        out += spec.args[i] == 'i' ? "int" : "text";
    }
    return out + ")";
}

bool sendReport(JNIEnv* env, std::string_view name, const std::vector<ReportValue>& args) {
    const ReportSpec* spec = findReport(name);
    bool matches = spec && env && spec->args.size() == args.size();
    for (size_t i = 0; matches && i < args.size(); ++i) {
        matches = (spec->args[i] == 'i') == std::holds_alternative<int32_t>(args[i]);
    }
    if (!matches) {
        eng::log("report %.*s: unknown report or wrong arguments", static_cast<int>(name.size()),
                 name.data());
        return false;
    }
    JavaStrings text(env);
    auto i = [&](size_t k) { return static_cast<jint>(std::get<int32_t>(args[k])); };
#define DOKKLY_REPORT(fn, ...)         \
    do {                               \
        fn(env, nullptr, __VA_ARGS__); \
        return true;                   \
    } while (0)
#define DOKKLY_REPORT0(fn) \
    do {                   \
        fn(env, nullptr);  \
        return true;       \
    } while (0)

    if (name == "interstitialReady") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady, i(0),
                      text(args[1]));
    } else if (name == "interstitialFailedToLoad") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad, i(0),
                      text(args[1]));
    } else if (name == "bannerLoaded") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded, i(0));
    } else if (name == "bannerFailedToLoad") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_bannerFailedToLoad, i(0));
    } else if (name == "showNativeMessageBox") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_showNativeMessageBox, text(args[0]),
                      text(args[1]));
    } else if (name == "checkApplicationInstalled") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_checkApplicationInstalled, i(0));
    } else if (name == "signInStatus") {
        DOKKLY_REPORT(Java_com_vuzorizud_AdNetworks_AdsHandler_signInStatus, i(0));
    } else if (name == "rewardUser") {
        DOKKLY_REPORT0(Java_com_vuzorizud_AdNetworks_AdsHandler_rewardUser);
    } else if (name == "cloudDataReceived") {
        DOKKLY_REPORT(Java_com_android_googleplayservices_GameCenter_cloudDataReceived,
                      text(args[0]));
    }
#undef DOKKLY_REPORT
#undef DOKKLY_REPORT0
    return false;
}

}  // namespace desktop
