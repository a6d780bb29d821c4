// The ad networks' settings as the mediation passes them: the texts of dokkly/Services.h, and
// the numeric ones (Heyzap id, InMobi slots) converted at compile time, so a malformed services
// file stops the build instead of sending a wrong number. The Chartboost signature is a secret:
// it goes to the Chartboost kit and nowhere else (no log, no trace).
#pragma once

#include <cstdint>

#include "dokkly/Services.h"

namespace dokkly::adsettings {

// The value of a decimal setting; a setting that is empty or holds anything but digits is a
// compile-time error where it is used.
consteval int64_t decimal(const char* text) {
    if (*text == '\0') throw "a decimal setting is empty";
    int64_t value = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9') throw "a decimal setting holds a non-digit";
        value = value * 10 + (*text - '0');
    }
    return value;
}

inline constexpr const char* chartboostAppId = services::chartboostAppId;
inline constexpr const char* chartboostAppSignature = services::chartboostAppSignature;
inline constexpr const char* adMobBannerUnitId = services::adMobBannerUnitId;
inline constexpr const char* inMobiPropertyId = services::inMobiPropertyId;
inline constexpr int64_t inMobiLargeSlot = decimal(services::inMobiLargeSlotId);
inline constexpr int64_t inMobiMediumSlot = decimal(services::inMobiMediumSlotId);
inline constexpr int64_t inMobiSmallSlot = decimal(services::inMobiSmallSlotId);
inline constexpr int heyzapId = static_cast<int>(decimal(services::heyzapId));
inline constexpr const char* leadboltSectionId = services::leadboltSectionId;

// Fixed texts the networks are given.
inline constexpr char heyzapTag[] = "main_menu";
inline constexpr char driverDigitalTag[] = "abc";
inline constexpr char chartboostStartLocation[] = "cb_rev_loop";
inline constexpr char chartboostEndLocation[] = "cb_end_loop";

}  // namespace dokkly::adsettings
