// Reports: sends the platform side's reports that a script (`report NAME ARG...`) or the monkey
// names (ReportShapes.h), each through its native method exactly as the Java side would call it.
//
// Depends on jni.h, engine/java/Java.h (text to Java strings), the native methods of jni/ and
// ReportShapes.h.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/ReportShapes.h"

namespace desktop {

using ReportValue = std::variant<int32_t, std::string>;

// Calls the native method of report `name` on the calling thread with `env` (the in-process
// stand-in's). The arguments must match the shape (the script parser checks them); text becomes
// Java strings that are deleted after the call. False, with a log line, when the name is
// unknown or the arguments do not match.
bool sendReport(JNIEnv* env, std::string_view name, const std::vector<ReportValue>& args);

}  // namespace desktop
