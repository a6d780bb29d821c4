/*
 * Requests the InMobi banner through one Java call, whose J parameter is a 64-bit long like slot.
 */
#include "bridges/InMobiX.h"

#include "bridges/AdsHandlerClass.h"
#include "engine/java/Java.h"

void InMobiX::IM_initBanenr(const char* propertyId, int64_t slot) {
    eng::java::callStaticVoidMethod(kAdsHandlerClass, "IM_InitBanner", "(Ljava/lang/String;J)V",
                                    propertyId, slot);
}
