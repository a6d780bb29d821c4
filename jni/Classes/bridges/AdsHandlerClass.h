// The platform side's class that fronts every ad network kit but Chartboost's. The ad bridges
// call its static methods; its native methods report back (jni/AdsHandlerNatives.cpp).
#pragma once

inline constexpr char kAdsHandlerClass[] = "com/vuzorizud/AdNetworks/AdsHandler";
