/*
 * Plays the Java side of the phone for the game on a desktop. The constructor registers one
 * handler for a set of static Java methods, and onCall traces each call and then sorts it by class
 * and method: some are acted on at once, some only leave a note, and the rest go to the ads
 * simulator. Album requests are such notes: they wait in pendingAlbums_ until writePendingPictures
 * is called, which does the file work. A finish request likewise only sets a flag.
 */
#include "desktop/PlatformSide.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "desktop/AdsSimulator.h"
#include "desktop/Json.h"
#include "desktop/Trace.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/scene/Director.h"

namespace desktop {
namespace {

// These class paths serve both for registering the methods and for the comparisons in onCall, so
// the two cannot drift apart. The signatures are in JNI form: one or three strings in, nothing
// returned.
constexpr char kAdsHandler[] = "com/vuzorizud/AdNetworks/AdsHandler";
constexpr char kGameActivity[] = "dokkly/engine/GameActivity";
constexpr char kOneString[] = "(Ljava/lang/String;)V";
constexpr char kThreeStrings[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A missing argument and one that is not a string both read as empty text, so onCall needs no
// checks of its own.
std::string textArg(const eng::java::JavaCall& call, size_t i) {
    if (i >= call.args.size()) return {};
    if (auto* s = std::get_if<std::string>(&call.args[i])) return *s;
    return {};
}

// The full path of `program` found on PATH, or empty.
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) start goes 0, 9, 14, and the loop ends once it has
    // passed the size. An empty entry, as in "a::b", has end equal to start and is skipped, so it
    // does not stand for the current folder.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

// Writes the arguments as one JSON array: no value, true and 5 become [null,true,5], and an empty
// list gives []. The last branch takes every remaining type through a cast to double, so a new
// kind of value that is no number needs a branch of its own.
std::string argumentsJson(const std::vector<eng::java::JavaValue>& args) {
    std::string out = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ',';
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    out += "null";
                } else if constexpr (std::is_same_v<T, bool>) {
                    out += v ? "true" : "false";
                } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
                    out += std::to_string(v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    out += jsonString(v);
                } else {
                    out += jsonNumber(static_cast<double>(v), 6);
                }
            },
            args[i]);
    }
    return out + "]";
}

PlatformSide::PlatformSide(eng::java::LocalJvm& jvm, Settings settings)
    : jvm_(jvm), settings_(std::move(settings)) {
    // The handler keeps a bare pointer to this object, so the object has to stay at its address
    // for as long as the JVM may call it.
    auto handler = [this](const eng::java::JavaCall& call) { onCall(call); };
    jvm_.registerStaticMethod(kAdsHandler, "GAStartServices", kOneString, handler);
    jvm_.registerStaticMethod(kAdsHandler, "GASendScreenMeasure", kOneString, handler);
    jvm_.registerStaticMethod(kAdsHandler, "GASendEvent", kThreeStrings, handler);
    jvm_.registerStaticMethod(kAdsHandler, "saveScreenshotToGallery", kOneString, handler);
    jvm_.registerStaticMethod(kAdsHandler, "viralShare", kThreeStrings, handler);
    jvm_.registerStaticMethod(kGameActivity, "openURL", kOneString, handler);
    jvm_.registerStaticMethod(kGameActivity, "finishGame", "()V", handler);
    for (const AdsSimulator::Method& m : AdsSimulator::adMethods()) {
        jvm_.registerStaticMethod(m.classPath, m.name, m.signature, handler);
    }
}

void PlatformSide::onCall(const eng::java::JavaCall& call) {
    if (settings_.trace) {
        // Only the trace gets the redacted copy; the handling below works on the original
        // arguments.
        eng::java::JavaCall shown = AdsSimulator::redactedForTrace(call);
        settings_.trace->call(shown.classPath, shown.method, shown.signature,
                              argumentsJson(shown.args));
    }
    // The stand-in records every call; the program keeps no use for them, so they do not pile up
    // over a long run.
    jvm_.clearCalls();

    if (call.classPath == kAdsHandler && call.method == "saveScreenshotToGallery") {
        // Only the album name is kept here. Two requests before the next writePendingPictures give
        // two entries, even for the same album.
        pendingAlbums_.push_back(textArg(call, 0));
    } else if (call.classPath == kAdsHandler && call.method == "viralShare") {
        // The second of the three strings is what goes to the clipboard. Headless runs stop at the
        // first condition and never reach SDL.
        if (!settings_.headless && SDL_SetClipboardText(textArg(call, 1).c_str()) != 0) {
            eng::log("share: the clipboard cannot be set: %s", SDL_GetError());
        }
    } else if (call.classPath == kGameActivity && call.method == "openURL") {
        if (settings_.openBrowser) openInBrowser(textArg(call, 0));
    } else if (call.classPath == kGameActivity && call.method == "finishGame") {
        finishRequested_ = true;
    } else {
        // Reached by the ad methods and by the registered GA calls, which have no branch above.
        if (settings_.ads) settings_.ads->onPlatformCall(call);
    }
}

// Makes one folder name out of the album text. Slashes and dots turn into '_', so "../x" becomes
// "___x" and the result stays a single folder below the gallery. The work is done byte by byte, so
// a letter of two UTF-8 bytes gives two underscores. The cut at 64 bytes comes before the spaces
// at both ends are trimmed, and a name left empty or made only of underscores becomes "album".
std::string PlatformSide::albumFolderName(const std::string& album) {
    std::string out;
    for (char c : album) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == ' ';
        out += keep ? c : '_';
        if (out.size() >= 64) break;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    bool meaningful = false;
    for (char c : out) meaningful = meaningful || c != '_';
    return meaningful ? out : "album";
}

bool PlatformSide::isWebAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    // Read as unsigned so that bytes from 0x80 up do not turn negative and fall under the control
    // character test.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return url.size() < 4096;
}

void PlatformSide::writePendingPictures() {
    // The queue is taken over and emptied first, so each request is tried once: one that fails
    // below is logged and not queued again.
    std::vector<std::string> albums = std::move(pendingAlbums_);
    pendingAlbums_.clear();
    eng::Backend* backend = eng::Director::shared().getBackend();
    for (const std::string& album : albums) {
        namespace fs = std::filesystem;
        fs::path folder = fs::path(settings_.galleryDir) / albumFolderName(album);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            eng::log("gallery: cannot create %s: %s", folder.c_str(), ec.message().c_str());
            continue;
        }
        fs::path file;
        // Numbers run on across albums and skip files already there: if dokkly-0001.png exists in
        // the folder, dokkly-0002.png is tried next. A failed save still uses up its number.
        do {
            char name[32];
            std::snprintf(name, sizeof name, "dokkly-%04d.png", ++pictureCounter_);
            file = folder / name;
        } while (fs::exists(file, ec));
        if (!backend || !backend->saveGameAreaPng(file.string())) {
            eng::log("gallery: the picture could not be saved to %s", file.c_str());
            continue;
        }
        eng::log("gallery: saved %s", file.c_str());
        saved_.push_back(file.string());
    }
}

void PlatformSide::openInBrowser(const std::string& url) {
    if (!isWebAddress(url)) {
        eng::log("openURL: not a web address; not opened");
        return;
    }
    // Looked up before the fork because the search allocates memory. execv later gets the full
    // path and passes the address as one argument, with no shell to interpret it.
    std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        eng::log("openURL: xdg-open is not installed; not opened");
        return;
    }
    // Everything the child needs is prepared before fork: between fork and exec only
    // async-signal-safe calls are made. The grandchild runs the browser opener so that nothing
    // is left for this process to reap.
    char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = ::fork();
    if (child == 0) {
        if (::fork() == 0) {
            // Detaches the opener from the terminal, so that it neither reads the program's input
            // nor mixes its output into the program's own.
            int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
            }
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    if (child < 0) {
        eng::log("openURL: cannot start the browser opener");
        return;
    }
    // The wait is short, since the first child exits right after its own fork and does not wait
    // for the browser. Without it that child would remain as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
}

}  // namespace desktop
