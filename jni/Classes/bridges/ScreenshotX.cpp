/*
 * Hands the screenshot request to Java with the album name alone, so the picture's size is not
 * chosen here.
 */
#include "bridges/ScreenshotX.h"

#include "engine/java/Java.h"

void ScreenshotX::saveScreenshotToGallery(const char* albumName, int /*width*/, int /*height*/) {
    eng::java::callStaticVoidMethod("com/vuzorizud/AdNetworks/AdsHandler",
                                    "saveScreenshotToGallery", "(Ljava/lang/String;)V", albumName);
}
