// Options: the command line of the `dokkly` program.
//
//   dokkly [--size WxH] [--headless] [--script FILE] [--trace FILE] [--screenshots DIR]
//          [--gallery DIR] [--seed N] [--ads off|simulate|fail] [--resources DIR] [--mute]
//          [--draw-every N] [--monkey N] [--renderer sdl|gles]
//
// Each option with a value takes it as the next argument or after '=' ("--size=600x800").
// Depends on nothing but the C++ library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

enum class AdsMode { Off, Simulate, Fail };
// What draws: SDL's renderer (a window's, or its offscreen software surface), or OpenGL ES 2 (an
// SDL window's GL context, or headless an EGL surfaceless context, as the phone's surface).
enum class RendererKind { Sdl, Gles };

struct Options {
    int width = 600;  // frame size in pixels
    int height = 800;
    bool headless = false;
    std::string scriptFile;  // empty: no script
    std::string traceFile;   // empty: no trace
    std::string screenshotsDir = "out/screenshots";
    std::string galleryDir = "out/gallery";
    std::optional<int64_t> seed;
    AdsMode ads = AdsMode::Off;
    std::string resourcesDir;  // empty: $DOKKLY_RESOURCES, else the pack of the build tree
    bool mute = false;
    int drawEvery = 1;  // headless: draw one frame in N
    int monkeyEvents = 0;
    RendererKind renderer = RendererKind::Sdl;
    bool help = false;
};

struct OptionsResult {
    Options options;
    std::string error;  // empty when the command line is good
};

// Parses the arguments after the program name. A malformed one gives an error naming the
// option and what is wrong with it.
OptionsResult parseOptions(const std::vector<std::string>& args);

// The folder the content pack is loaded from: --resources, else $DOKKLY_RESOURCES, else the pack
// of the build tree.
std::string contentRoot(const Options& options);

// Empty when contentRoot() is a folder with something in it; otherwise what is wrong with it
// (it does not exist, is not a folder, is empty or cannot be read). Nothing can be played then.
std::string checkContentRoot(const Options& options);

// The usage text printed by --help and after an error.
const char* usageText();

}  // namespace desktop
