/*
 * Passes the three share texts to Java in one call, in the order subject, message, tag; no result
 * comes back.
 */
#include "bridges/ViralX.h"

#include "engine/java/Java.h"

void ViralX::viralShare(const char* subject, const char* message, const char* tag) {
    eng::java::callStaticVoidMethod("com/vuzorizud/AdNetworks/AdsHandler", "viralShare",
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                    subject, message, tag);
}
