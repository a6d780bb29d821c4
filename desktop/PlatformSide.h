// PlatformSide: the desktop program's stand-in for the application's Java code.
//
// Registers, in the in-process Java stand-in, every static method the game calls on the
// platform side — analytics, the picture and share buttons, opening a web page, and every ad
// network method — and traces each call with its class, method, signature and arguments (the
// Chartboost signature redacted). What the calls do:
//   GAStartServices / GASendScreenMeasure / GASendEvent   traced only
//   saveScreenshotToGallery(album)   a PNG of the current frame's game area (no bands) in
//                                    <gallery>/<album>/, written
//                                    after the frame in which the call was made has been drawn
//   viralShare(subject, message, tag)   the message on the clipboard (a window; headless: traced)
//   openURL(url)   the browser, for http and https pages only (a window, unless random input
//                  is playing; headless: traced)
//   finishGame()   the game has ended: the program stops (or, with random input left, restarts
//                  the game), as an activity would close
//   ad methods     handed to the ads simulator, which answers through the native methods
//
// Depends on eng::java (LocalJvm), the backend (frame readback), the trace, the ads simulator
// and SDL's clipboard. Engine thread only (the game calls the platform side from there).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/java/LocalJvm.h"

namespace desktop {

class AdsSimulator;
class Trace;

class PlatformSide {
public:
    struct Settings {
        bool headless = true;
        // Whether openURL may start the browser (a window without random input).
        bool openBrowser = false;
        std::string galleryDir;
        Trace* trace = nullptr;       // not owned; may be null
        AdsSimulator* ads = nullptr;  // not owned; may be null
    };

    // Registers the methods in `jvm`, whose handlers then refer to this object: it stays where
    // it is made and must outlive the calls.
    PlatformSide(eng::java::LocalJvm& jvm, Settings settings);
    PlatformSide(const PlatformSide&) = delete;
    PlatformSide& operator=(const PlatformSide&) = delete;

    // Pictures asked for during the last frame and not written yet.
    bool hasPendingPictures() const { return !pendingAlbums_.empty(); }
    // Writes the pictures asked for, from the frame that was drawn last. Call after each frame
    // (and after redrawing it when the frame was not drawn).
    void writePendingPictures();
    // Whether finishGame was called since the last ask; asking forgets it.
    bool takeFinishRequest() { return std::exchange(finishRequested_, false); }
    // Pictures written so far (full paths).
    const std::vector<std::string>& savedPictures() const { return saved_; }

    // The folder name used for an album: letters, digits, '_', '-' and spaces kept, anything
    // else (path separators, dots) replaced by '_'; "album" when nothing is left. The result
    // cannot name a folder outside the gallery.
    static std::string albumFolderName(const std::string& album);
    // True for an address the browser may be asked to open: http:// or https://, no spaces or
    // control characters.
    static bool isWebAddress(const std::string& url);

private:
    void onCall(const eng::java::JavaCall& call);
    void openInBrowser(const std::string& url);

    eng::java::LocalJvm& jvm_;
    Settings settings_;
    std::vector<std::string> pendingAlbums_;
    std::vector<std::string> saved_;
    int pictureCounter_ = 0;
    bool finishRequested_ = false;
};

// The arguments of a call as a JSON array.
std::string argumentsJson(const std::vector<eng::java::JavaValue>& args);

}  // namespace desktop
