// dokkly_pictures: the reference pictures and the README strip from the `dokkly` program's
// screenshots.
//
//   dokkly_pictures shrink FACTOR NAMES SHOTS OUT        each NAMES shot, FACTOR times smaller,
//                                                        into OUT/<name>.png
//   dokkly_pictures strip FACTOR PER_ROW NAMES SHOTS OUT.png
//                                                        the shots FACTOR times smaller in one
//                                                        picture, PER_ROW a row
//
// NAMES is a list file (one screenshot name a line, without ".png"; '#' comments), SHOTS the
// folder the program's --screenshots wrote. A missing or unreadable shot stops the tool (exit 1).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/pictures/Pictures.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;
using namespace dokkly::pictures;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: dokkly_pictures shrink FACTOR NAMES SHOTS OUT\n"
                 "       dokkly_pictures strip FACTOR PER_ROW NAMES SHOTS OUT.png\n");
    return 2;
}

int number(const char* text) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return end && *end == '\0' && n >= 1 && n <= 64 ? int(n) : 0;
}

// The named shots, each shrunk; empty (and said) when one cannot be read.
std::vector<eng::Image> shrunkShots(const std::string& namesFile, const fs::path& shots, int factor,
                                    std::vector<std::string>& names) {
    std::string error;
    names = readNames(namesFile, &error);
    if (names.empty()) {
        std::fprintf(stderr, "dokkly_pictures: %s\n", error.c_str());
        return {};
    }
    std::vector<eng::Image> out;
    for (const std::string& name : names) {
        fs::path file = shots / (name + ".png");
        eng::Image shot = eng::loadImageFile(file.string(), &error);
        if (shot.empty()) {
            std::fprintf(stderr, "dokkly_pictures: %s: %s\n", file.c_str(), error.c_str());
            return {};
        }
        out.push_back(shrink(shot, factor));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    eng::setLogToStderr(true);
    std::string command = argc > 1 ? argv[1] : "";
    std::vector<std::string> names;
    if (command == "shrink" && argc == 6 && number(argv[2])) {
        std::vector<eng::Image> shots = shrunkShots(argv[3], argv[4], number(argv[2]), names);
        if (shots.empty()) return 1;
        std::error_code ec;
        fs::create_directories(argv[5], ec);
        for (size_t i = 0; i < shots.size(); ++i) {
            if (!eng::savePng(shots[i], (fs::path(argv[5]) / (names[i] + ".png")).string()))
                return 1;
        }
        return 0;
    }
    if (command == "strip" && argc == 7 && number(argv[2]) && number(argv[3])) {
        std::vector<eng::Image> shots = shrunkShots(argv[4], argv[5], number(argv[2]), names);
        if (shots.empty()) return 1;
        for (const eng::Image& shot : shots) {
            if (shot.width != shots.front().width || shot.height != shots.front().height) {
                std::fprintf(stderr, "dokkly_pictures: the shots are not all of one size\n");
                return 1;
            }
        }
        std::error_code ec;
        fs::create_directories(fs::absolute(argv[6]).parent_path(), ec);
        return eng::savePng(strip(shots, number(argv[3])), argv[6]) ? 0 : 1;
    }
    return usage();
}
