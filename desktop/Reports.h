// Reports: the platform side's reports that a script (`report NAME ARG...`) or the monkey can
// send, each through its native method exactly as the Java side would call it.
//
// Depends on jni.h, engine/java/Java.h (text to Java strings) and the native methods of jni/.
#pragma once

#include <jni.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desktop {

struct ReportShape {
    std::string_view name;
    std::string_view args;  // one letter an argument: 'i' a Java int, 's' a Java string
};

// Every report, in a stable order.
std::span<const ReportShape> reportShapes();
// The shape named `name`, or null.
const ReportShape* findReport(std::string_view name);
// "interstitialReady, bannerLoaded, ..." for error messages.
std::string reportNames();
// "2 arguments (int, text)" for error messages.
std::string describeReportArgs(const ReportShape& shape);

using ReportValue = std::variant<int32_t, std::string>;

// Calls the native method of report `name` on the calling thread with `env` (the in-process
// stand-in's). The arguments must match the shape (the script parser checks them); text becomes
// Java strings that are deleted after the call. False, with a log line, when the name is
// unknown or the arguments do not match.
bool sendReport(JNIEnv* env, std::string_view name, const std::vector<ReportValue>& args);

}  // namespace desktop
