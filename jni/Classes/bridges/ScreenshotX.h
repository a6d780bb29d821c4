// ScreenshotX: asks the platform side (class AdsHandler) to save the current screen picture.
#pragma once

class ScreenshotX {
public:
    // Saves the screen into the gallery album `albumName`. Width and height are accepted for the
    // caller's convenience and not forwarded. Does nothing when the Java method is missing.
    static void saveScreenshotToGallery(const char* albumName, int width, int height);
};
