// ReportShapes: the names and arguments of the platform side's reports that a script
// (`report NAME ARG...`) or the monkey can send — the script language's vocabulary for them.
// Reports.h sends them. Depends on nothing but the C++ library.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace desktop {

struct ReportShape {
    std::string_view name;
    std::string_view args;  // one letter an argument: 'i' a Java int, 's' a Java string
};

// Every report, in a stable order (Reports.cpp sends them in the same order; the compiler checks).
inline constexpr ReportShape kReportShapes[] = {
    {"interstitialReady", "is"},
    {"interstitialFailedToLoad", "is"},
    {"bannerLoaded", "i"},
    {"bannerFailedToLoad", "i"},
    {"showNativeMessageBox", "ss"},
    {"checkApplicationInstalled", "i"},
    {"signInStatus", "i"},
    {"rewardUser", ""},
    {"cloudDataReceived", "s"},
    {"shouldRequestInterstitial", "s"},
    {"shouldDisplayInterstitial", "s"},
    {"didCacheInterstitial", "s"},
    {"didFailToLoadInterstitial", "s"},
    {"didDismissInterstitial", "s"},
    {"didCloseInterstitial", "s"},
    {"didClickInterstitial", "s"},
    {"shouldDisplayLoadingViewForMoreApps", ""},
    {"shouldRequestMoreApps", ""},
    {"shouldDisplayMoreApps", ""},
    {"didFailToLoadMoreApps", ""},
    {"didDismissMoreApps", ""},
    {"didCloseMoreApps", ""},
    {"didClickMoreApps", ""},
};

// Every report, in a stable order.
std::span<const ReportShape> reportShapes();
// The shape named `name`, or null.
const ReportShape* findReport(std::string_view name);
// "interstitialReady, bannerLoaded, ..." for error messages.
std::string reportNames();
// "2 arguments (int, text)" for error messages.
std::string describeReportArgs(const ReportShape& shape);

}  // namespace desktop
