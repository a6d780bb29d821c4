// The screens as a child sees them: a whole visit played by the `dokkly` program headless on
// 768 x 1024 and on 720 x 1280 (pictures/visit.dks, visit_tall.dks; --seed 7 fixes every random
// choice and every frame is 1/60 s, so a run draws the same frames each time; one frame in ten
// is drawn, as the reference_pictures target does, and every capture), and each moment
// that pictures/moments.txt names, shrunk as the reference pictures were, compared with the
// committed reference in docs/reference/<size>/. A sprite missing, out of place or drawn in the
// wrong order changes whole blocks of a picture; the tolerance only absorbs rounding. On a
// mismatch the actual picture, the expected one and their difference (differing pixels in
// magenta) are written under DOKKLY_PICTURE_OUT/<size>/. After a deliberate change of the art or
// of a screen: `cmake --build build/dev --target reference_pictures`, look, commit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "desktop/pictures/Pictures.h"
#include "engine/res/Image.h"

namespace fs = std::filesystem;
using dokkly::pictures::Difference;

namespace {

// A pixel differs when a channel differs by more than this many levels (of 255) ...
constexpr int kTolerance = 24;
// ... and a picture differs when more than this share of its pixels do (0.1 %: about 50
// pixels of a 192 x 256 reference, an eighth of a shrunk 48-point button).
constexpr double kAllowedShare = 0.001;

struct Visit {
    const char* size;
    const char* script;
};

void PrintTo(const Visit& visit, std::ostream* out) {
    *out << visit.size << " " << visit.script;
}

class ReferencePictures : public ::testing::TestWithParam<Visit> {};

TEST_P(ReferencePictures, EveryKeyMomentOfTheVisitLooksAsItsReference) {
    const Visit& visit = GetParam();
    const fs::path out = fs::path(DOKKLY_PICTURE_OUT) / visit.size;
    const fs::path shots = out / "screenshots";
    fs::remove_all(out);
    fs::create_directories(shots);
    int status = e2e::runChild(
        {DOKKLY_PROGRAM, "--headless", "--mute", "--seed", "7", "--draw-every", "10", "--size",
         visit.size, "--script", std::string(DOKKLY_PICTURE_SCRIPTS) + "/" + visit.script,
         "--screenshots", shots.string(), "--gallery", (out / "gallery").string()},
        out / "stderr.txt");
    EXPECT_EQ(status, 0) << "see " << (out / "stderr.txt").string();

    std::string error;
    std::vector<std::string> moments =
        dokkly::pictures::readNames(std::string(DOKKLY_PICTURE_SCRIPTS) + "/moments.txt", &error);
    ASSERT_FALSE(moments.empty()) << error;
    const fs::path references = fs::path(DOKKLY_REFERENCE_PICTURES) / visit.size;
    for (const std::string& name : moments) {
        SCOPED_TRACE(name);
        eng::Image shot = eng::loadImageFile((shots / (name + ".png")).string(), &error);
        if (shot.empty()) {
            ADD_FAILURE() << "the visit took no picture " << name << ": " << error;
            continue;
        }
        const fs::path referenceFile = references / (name + ".png");
        eng::Image expected = eng::loadImageFile(referenceFile.string(), &error);
        if (expected.empty()) {
            ADD_FAILURE() << "no reference picture " << referenceFile.string() << " (" << error
                          << "); the build target reference_pictures makes them";
            continue;
        }
        // The references are the screenshots shrunk by a whole factor.
        int factor = expected.width > 0 ? shot.width / expected.width : 0;
        if (factor < 1 || shot.width != factor * expected.width ||
            shot.height / factor != expected.height) {
            ADD_FAILURE() << referenceFile.string() << " is " << expected.width << "x"
                          << expected.height << ", not a whole part of " << visit.size;
            continue;
        }
        eng::Image actual = dokkly::pictures::shrink(shot, factor);
        Difference d = dokkly::pictures::compare(actual, expected, kTolerance);
        if (d.share() <= kAllowedShare) continue;
        const fs::path stem = out / name;
        eng::savePng(actual, stem.string() + ".actual.png");
        eng::savePng(expected, stem.string() + ".expected.png");
        eng::savePng(d.picture, stem.string() + ".difference.png");
        char share[32];
        std::snprintf(share, sizeof share, "%.2f %%", 100 * d.share());
        ADD_FAILURE() << name << " on " << visit.size << ": " << d.pixels << " of " << d.total
                      << " pixels (" << share << ") differ by more than " << kTolerance
                      << " levels, at most " << d.largest << "; see " << stem.string()
                      << ".actual.png, .expected.png and .difference.png";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReferencePictures,
                         ::testing::Values(Visit{"768x1024", "visit.dks"},
                                           Visit{"720x1280", "visit_tall.dks"}),
                         [](const ::testing::TestParamInfo<Visit>& info) {
                             return std::string("size_") + info.param.size;
                         });

}  // namespace
