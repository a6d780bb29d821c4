/*
 * Turns the argument list into an OptionsResult and works out which folder the content comes from.
 * parseOptions walks the arguments once, left to right, writing into the options as it goes and
 * returning at the first error, so the options of a failed result may be half filled and the error
 * has to be looked at first. contentRoot and checkContentRoot both go through resolveContentRoot,
 * so they agree on the folder and the check can name the setting that chose it.
 */
#include "desktop/Options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "desktop/Json.h"

namespace desktop {
namespace {

// Largest frame side accepted: far beyond any phone, small enough that a frame fits in memory.
constexpr int kMaxFrameSide = 8192;
// Longest excerpt of a path in a message.
constexpr size_t kPathChars = 200;

// Succeeds only when the whole text is one decimal number that fits T. from_chars takes neither
// leading spaces nor a plus sign, so "+5" fails; "12x" fails because ptr stops short of end, and a
// number too large for T is reported through ec. A minus sign is accepted, so callers check their
// own ranges.
template <class T>
bool parseInteger(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The content root and how a message names where it came from.
std::pair<std::string, const char*> resolveContentRoot(const Options& options) {
    if (!options.resourcesDir.empty()) return {options.resourcesDir, "option --resources: "};
    // A variable that is set but empty counts as unset, and the choice falls through to the
    // default below.
    if (const char* env = std::getenv("DOKKLY_RESOURCES"); env && *env) {
        return {env, "the content root ($DOKKLY_RESOURCES) "};
    }
#ifdef DOKKLY_DEFAULT_RESOURCES
    return {DOKKLY_DEFAULT_RESOURCES, "the content root "};
#else
    return {"resources", "the content root "};
#endif
}

}  // namespace

const char* usageText() {
    return "usage: dokkly [--size WxH] [--headless] [--script FILE] [--trace FILE]\n"
           "              [--screenshots DIR] [--gallery DIR] [--seed N]\n"
           "              [--ads off|simulate|fail] [--resources DIR] [--mute]\n"
           "              [--draw-every N] [--monkey N] [--renderer sdl|gles]\n";
}

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    Options& o = result.options;
    bool drawEverySet = false;
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only a name that starts with two dashes is split, and at its first '=': "--trace=a=b"
        // gives the name "--trace" and the value "a=b". The value is copied out before name is cut
        // short.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        bool takesValue = name == "--size" || name == "--script" || name == "--trace" ||
                          name == "--screenshots" || name == "--gallery" || name == "--seed" ||
                          name == "--ads" || name == "--resources" || name == "--draw-every" ||
                          name == "--monkey" || name == "--renderer";
        bool isFlag = name == "--headless" || name == "--mute" || name == "--help" || name == "-h";
        if (!takesValue && !isFlag) return fail("unknown option " + quotedExcerpt(args[i]));
        if (isFlag && inlineValue) return fail("option " + name + " takes no value");
        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--script --mute" reads
                // "--mute" as the file name. Advancing i keeps the loop from reading the value
                // again as an option.
                value = args[++i];
            } else {
                return fail("option " + name + " needs a value");
            }
            // Catches both "--trace=" and an empty next argument.
            if (value.empty()) return fail("option " + name + " needs a value");
        }

        if (name == "--size") {
            // For "600x800" x is 3, which gives "600" and "800". With "600x800x2" the second part
            // is "800x2", which parseInteger refuses, as it does the empty side of "600x".
            size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseInteger(value.substr(0, x), w) ||
                !parseInteger(value.substr(x + 1), h)) {
                return fail("option --size: expected WxH in pixels (e.g. 600x800), got " +
                            quotedExcerpt(value));
            }
            if (w < 1 || h < 1 || w > kMaxFrameSide || h > kMaxFrameSide) {
                return fail("option --size: each side must be 1 to " +
                            std::to_string(kMaxFrameSide) + " pixels, got " + quotedExcerpt(value));
            }
            o.width = w;
            o.height = h;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--mute") {
            o.mute = true;
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after this flag, so a bad argument further along still gives an
            // error.
            o.help = true;
        } else if (name == "--script") {
            o.scriptFile = value;
        } else if (name == "--trace") {
            o.traceFile = value;
        } else if (name == "--screenshots") {
            o.screenshotsDir = value;
        } else if (name == "--gallery") {
            o.galleryDir = value;
        } else if (name == "--resources") {
            o.resourcesDir = value;
        } else if (name == "--seed") {
            // Parsed into a plain integer first because the option is an optional, which stays
            // empty unless a seed is given. Negative seeds are accepted.
            int64_t seed = 0;
            if (!parseInteger(value, seed)) {
                return fail("option --seed: expected an integer, got " + quotedExcerpt(value));
            }
            o.seed = seed;
        } else if (name == "--ads") {
            if (value == "off") {
                o.ads = AdsMode::Off;
            } else if (value == "simulate") {
                o.ads = AdsMode::Simulate;
            } else if (value == "fail") {
                o.ads = AdsMode::Fail;
            } else {
                return fail("option --ads: expected off, simulate or fail, got " +
                            quotedExcerpt(value));
            }
        } else if (name == "--renderer") {
            if (value == "sdl") {
                o.renderer = RendererKind::Sdl;
            } else if (value == "gles") {
                o.renderer = RendererKind::Gles;
            } else {
                return fail("option --renderer: expected sdl or gles, got '" + value + "'");
            }
        } else if (name == "--draw-every") {
            // Parses straight into the options: text that is no number leaves the earlier value in
            // place, while "0" is stored and then refused.
            if (!parseInteger(value, o.drawEvery) || o.drawEvery < 1) {
                return fail("option --draw-every: expected a whole number of at least 1, got " +
                            quotedExcerpt(value));
            }
            drawEverySet = true;
        } else if (name == "--monkey") {
            if (!parseInteger(value, o.monkeyEvents) || o.monkeyEvents < 0) {
                return fail("option --monkey: expected a whole number of events, got " +
                            quotedExcerpt(value));
            }
        }
    }
    // Checked after the loop so that the two options may come in either order. The separate flag
    // is needed because an explicit "--draw-every 1" cannot be told from the default by its value.
    if (drawEverySet && !o.headless) return fail("option --draw-every needs --headless");
    return result;
}

std::string contentRoot(const Options& options) {
    return resolveContentRoot(options).first;
}

std::string checkContentRoot(const Options& options) {
    namespace fs = std::filesystem;
    auto [root, source] = resolveContentRoot(options);
    std::string named = source + quotedExcerpt(root, kPathChars);
    std::error_code ec;
    fs::file_status status = fs::status(root, ec);
    // Tested before ec, since a missing path can set ec too and would then be reported as
    // unreadable.
    if (status.type() == fs::file_type::not_found) return named + " does not exist";
    if (ec) return named + " cannot be read (" + ec.message() + ")";
    if (status.type() != fs::file_type::directory) return named + " is not a folder";
    // Opening the iterator shows whether the folder can be listed, and its first position whether
    // it holds anything: for an empty folder it already equals the end iterator.
    fs::directory_iterator first(root, ec);
    if (ec) return named + " cannot be read (" + ec.message() + ")";
    if (first == fs::directory_iterator()) return named + " is an empty folder";
    return {};
}

}  // namespace desktop
