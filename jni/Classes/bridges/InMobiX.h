// InMobiX: the InMobi banner on the platform side (class AdsHandler). A missing Java method makes
// the call do nothing.
#pragma once

#include <cstdint>

class InMobiX {
public:
    // Requests the banner of slot `slot` for the property `propertyId` (the slot goes to Java as
    // a long).
    static void IM_initBanenr(const char* propertyId, int64_t slot);
};
