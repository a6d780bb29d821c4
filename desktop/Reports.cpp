/*
 * Sends a named report by calling the matching JNI native directly, as the Java side would.
 * sendReport looks the name up in kReports, checks the arguments against the entry's shape, and
 * only then runs the entry's sender. The senders unpack values without checking them again, so
 * they rely on that order. Java strings made for a call belong to a JavaStrings object that
 * outlives the call. A compile-time check keeps kReports in step with the shapes that scripts see.
 */
#include "desktop/Reports.h"

#include <iterator>

#include "engine/base/Log.h"
#include "engine/java/Java.h"
#include "jni/AdsHandlerNatives.h"

// The natives of the GameCenter class and of the Chartboost kit's bridge class (the AdsHandler
// ones are declared in jni/AdsHandlerNatives.h).
extern "C" {
JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv*,
                                                                                        jclass,
                                                                                        jstring);
// These declarations must agree with the definitions by hand: with C linkage the symbol carries no
// parameter or return types, so the linker would not notice a difference.
#define DOKKLY_CB_LOCATION(ret, name)                                                            \
    JNIEXPORT ret JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_##name(JNIEnv*, jclass, \
                                                                                jstring);
#define DOKKLY_CB_PLAIN(ret, name) \
    JNIEXPORT ret JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_##name(JNIEnv*, jclass);
DOKKLY_CB_LOCATION(jboolean, shouldRequestInterstitial)
DOKKLY_CB_LOCATION(jboolean, shouldDisplayInterstitial)
DOKKLY_CB_LOCATION(void, didCacheInterstitial)
DOKKLY_CB_LOCATION(void, didFailToLoadInterstitial)
DOKKLY_CB_LOCATION(void, didDismissInterstitial)
DOKKLY_CB_LOCATION(void, didCloseInterstitial)
DOKKLY_CB_LOCATION(void, didClickInterstitial)
DOKKLY_CB_PLAIN(jboolean, shouldDisplayLoadingViewForMoreApps)
DOKKLY_CB_PLAIN(jboolean, shouldRequestMoreApps)
DOKKLY_CB_PLAIN(jboolean, shouldDisplayMoreApps)
DOKKLY_CB_PLAIN(void, didFailToLoadMoreApps)
DOKKLY_CB_PLAIN(void, didDismissMoreApps)
DOKKLY_CB_PLAIN(void, didCloseMoreApps)
DOKKLY_CB_PLAIN(void, didClickMoreApps)
#undef DOKKLY_CB_LOCATION
#undef DOKKLY_CB_PLAIN
}

namespace desktop {
namespace {

// Java strings made for one call, deleted when it returns.
class JavaStrings {
public:
    explicit JavaStrings(JNIEnv* env) : env_(env) {}
    // The natives are called from C++ here, so no return to Java releases the local references;
    // they are deleted one by one instead.
    ~JavaStrings() {
        for (jstring s : made_) env_->DeleteLocalRef(s);
    }
    JavaStrings(const JavaStrings&) = delete;
    JavaStrings& operator=(const JavaStrings&) = delete;
    // The value must hold a string, or std::get throws; sendReport has checked that. A null result
    // is passed on to the native but not recorded for deletion.
    jstring operator()(const ReportValue& v) {
        jstring s = eng::java::newStringUTF(env_, std::get<std::string>(v));
        if (s) made_.push_back(s);
        return s;
    }

private:
    JNIEnv* env_;
    std::vector<jstring> made_;
};

using Args = std::vector<ReportValue>;
// Argument k must exist and hold an int32_t, which sendReport has established from the shape's 'i'
// at the same position.
jint intArg(const Args& a, size_t k) {
    return static_cast<jint>(std::get<int32_t>(a[k]));
}

// The sender is a plain function pointer, which a lambda without captures converts to; that lets
// the whole table be constexpr.
struct Report {
    ReportShape shape;
    void (*send)(JNIEnv* env, const Args& args, JavaStrings& text);
};

#define DOKKLY_ADS(name) Java_com_vuzorizud_AdNetworks_AdsHandler_##name
#define DOKKLY_CB(name) Java_com_vuzorizud_AdNetworks_ChartboostBridge_##name
// One name yields both the table's text and the function called, so the two cannot drift apart.
// The cast drops the jboolean that some of these natives return.
#define DOKKLY_CB_LOCATION(name)                                       \
    Report {                                                           \
        {#name, "s"}, [](JNIEnv* env, const Args& a, JavaStrings& t) { \
            (void)DOKKLY_CB(name)(env, nullptr, t(a[0]));              \
        }                                                              \
    }
#define DOKKLY_CB_PLAIN(name)                                                                   \
    Report {                                                                                    \
        {#name, ""},                                                                            \
            [](JNIEnv* env, const Args&, JavaStrings&) { (void)DOKKLY_CB(name)(env, nullptr); } \
    }

// The index a sender uses is the letter's position in its shape: for "is", a[0] is the int and
// a[1] the string. The null argument stands where JNI passes the class of a static method.
constexpr Report kReports[] = {
    {{"interstitialReady", "is"},
     [](JNIEnv* env, const Args& a, JavaStrings& t) {
         DOKKLY_ADS(interstitialReady)(env, nullptr, intArg(a, 0), t(a[1]));
     }},
    {{"interstitialFailedToLoad", "is"},
     [](JNIEnv* env, const Args& a, JavaStrings& t) {
         DOKKLY_ADS(interstitialFailedToLoad)(env, nullptr, intArg(a, 0), t(a[1]));
     }},
    {{"bannerLoaded", "i"},
     [](JNIEnv* env, const Args& a, JavaStrings&) {
         DOKKLY_ADS(bannerLoaded)(env, nullptr, intArg(a, 0));
     }},
    {{"bannerFailedToLoad", "i"},
     [](JNIEnv* env, const Args& a, JavaStrings&) {
         DOKKLY_ADS(bannerFailedToLoad)(env, nullptr, intArg(a, 0));
     }},
    {{"showNativeMessageBox", "ss"},
     [](JNIEnv* env, const Args& a, JavaStrings& t) {
         // C++ leaves open which string is made first; each still reaches its own parameter, and
         // both are deleted afterwards.
         DOKKLY_ADS(showNativeMessageBox)(env, nullptr, t(a[0]), t(a[1]));
     }},
    {{"checkApplicationInstalled", "i"},
     [](JNIEnv* env, const Args& a, JavaStrings&) {
         DOKKLY_ADS(checkApplicationInstalled)(env, nullptr, intArg(a, 0));
     }},
    {{"signInStatus", "i"},
     [](JNIEnv* env, const Args& a, JavaStrings&) {
         DOKKLY_ADS(signInStatus)(env, nullptr, intArg(a, 0));
     }},
    {{"rewardUser", ""},
     [](JNIEnv* env, const Args&, JavaStrings&) {
         DOKKLY_ADS(rewardUser)
         (env, nullptr);
     }},
    {{"cloudDataReceived", "s"},
     [](JNIEnv* env, const Args& a, JavaStrings& t) {
         Java_com_android_googleplayservices_GameCenter_cloudDataReceived(env, nullptr, t(a[0]));
     }},
    DOKKLY_CB_LOCATION(shouldRequestInterstitial),
    DOKKLY_CB_LOCATION(shouldDisplayInterstitial),
    DOKKLY_CB_LOCATION(didCacheInterstitial),
    DOKKLY_CB_LOCATION(didFailToLoadInterstitial),
    DOKKLY_CB_LOCATION(didDismissInterstitial),
    DOKKLY_CB_LOCATION(didCloseInterstitial),
    DOKKLY_CB_LOCATION(didClickInterstitial),
    DOKKLY_CB_PLAIN(shouldDisplayLoadingViewForMoreApps),
    DOKKLY_CB_PLAIN(shouldRequestMoreApps),
    DOKKLY_CB_PLAIN(shouldDisplayMoreApps),
    DOKKLY_CB_PLAIN(didFailToLoadMoreApps),
    DOKKLY_CB_PLAIN(didDismissMoreApps),
    DOKKLY_CB_PLAIN(didCloseMoreApps),
    DOKKLY_CB_PLAIN(didClickMoreApps),
};
#undef DOKKLY_ADS
#undef DOKKLY_CB
#undef DOKKLY_CB_LOCATION
#undef DOKKLY_CB_PLAIN

// The senders follow the shapes one for one.
constexpr bool sendersMatchShapes() {
    // Comparing the sizes first keeps the loop from indexing past the shorter table.
    if (std::size(kReports) != std::size(kReportShapes)) return false;
    for (size_t i = 0; i < std::size(kReports); ++i) {
        if (kReports[i].shape.name != kReportShapes[i].name ||
            kReports[i].shape.args != kReportShapes[i].args) {
            return false;
        }
    }
    return true;
}
// Adding, removing or moving a report in one table alone stops the build here.
static_assert(sendersMatchShapes(), "kReports must list kReportShapes' reports in their order");

const Report* find(std::string_view name) {
    for (const Report& r : kReports) {
        if (r.shape.name == name) return &r;
    }
    return nullptr;
}

}  // namespace

// True means the native was called, not what it answered. An unknown name, a null env or unfitting
// arguments are logged and give false, with nothing sent.
bool sendReport(JNIEnv* env, std::string_view name, const std::vector<ReportValue>& args) {
    const Report* report = find(name);
    bool matches = report && env && report->shape.args.size() == args.size();
    // `matches` is tested before anything else, so an unknown report is not dereferenced, and
    // equal sizes keep the shape index in range.
    for (size_t i = 0; matches && i < args.size(); ++i) {
        // Both sides must agree: 'i' needs an int32_t, any other letter a value that is not one.
        // For "is", (2, "x") passes, while ("x", 2) fails at the first argument and ends the loop.
        matches = (report->shape.args[i] == 'i') == std::holds_alternative<int32_t>(args[i]);
    }
    if (!matches) {
        // A string_view need not end in a zero byte, so its length is given to the format
        // explicitly.
        eng::log("report %.*s: unknown report or wrong arguments", static_cast<int>(name.size()),
                 name.data());
        return false;
    }
    // Declared before the send so that its destructor runs after the native has returned and the
    // strings are no longer needed.
    JavaStrings text(env);
    report->send(env, args, text);
    return true;
}

}  // namespace desktop
