// The desktop platform side: what the game's platform calls do on the desktop, and what the
// trace keeps of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridges/ChartboostX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/ScreenshotX.h"
#include "bridges/ViralX.h"
#include "desktop/AdsSimulator.h"
#include "desktop/PlatformSide.h"
#include "desktop/Trace.h"
#include "dokkly/Services.h"
#include "engine/java/Java.h"
#include "engine/java/LocalJvm.h"
#include "engine/platform/Backend.h"
#include "engine/res/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"

namespace fs = std::filesystem;
using desktop::PlatformSide;

namespace {

// Binary mode keeps every byte, so traces can be compared exactly. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An offscreen 64 x 48 frame showing one colour, the in-process Java side with the desktop
// platform registered, and a fresh folder.
class DesktopPlatform : public testing::Test {
protected:
    void SetUp() override {
        // The test name and the process id keep tests running in parallel out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("dokkly-platform-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // Process ids are reused, so an earlier run that died before TearDown may have left a
        // folder of this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        backend_ = eng::Backend::createOffscreen(64, 48);
        // A failure here skips the test body, but TearDown still runs, so TearDown has to cope
        // with a half-finished SetUp.
        ASSERT_TRUE(backend_);
        eng::Director& d = eng::Director::shared();
        d.reset();
        d.setBackend(backend_.get());
        eng::Ref<eng::Scene> scene = eng::Scene::create();
        // The picture test reads this same colour back from the saved files; change both together.
        scene->addChild(eng::ColorLayer::create({200, 40, 30, 255}));
        d.runWithScene(scene);
        // One frame is drawn up front because no test draws another, and the screenshots need a
        // picture to show.
        d.drawFrame(1.0 / 60.0);
        ASSERT_TRUE(trace_.open((dir_ / "trace.jsonl").string()));
        // Registered before any test writes to the trace, so that both calls and log lines have
        // the signature replaced by <secret>.
        trace_.addSecret(dokkly::services::chartboostAppSignature);
        eng::java::setVM(jvm_.vm());
    }
    void TearDown() override {
        // The Java layer and the shared Director outlive the fixture, while jvm_ and backend_ are
        // destroyed with it. Both are detached here so that the next test does not meet a dangling
        // pointer.
        eng::java::setVM(nullptr);
        eng::Director::shared().reset();
        eng::Director::shared().setBackend(nullptr);
        fs::remove_all(dir_);
    }

    // The result is built directly in the caller's variable, without a copy or move. As a local of
    // the test body it is destroyed before TearDown runs, while jvm_ and trace_ still exist.
    PlatformSide makePlatform(bool headless = true) {
        return PlatformSide(jvm_, {headless, false, (dir_ / "gallery").string(), &trace_, nullptr});
    }

    fs::path dir_;
    // Owned here; the Director is handed the bare pointer.
    std::unique_ptr<eng::Backend> backend_;
    eng::java::LocalJvm jvm_;
    desktop::Trace trace_;
};

// The frame is 4:3, wider than the game plays: the pictures show the 36 x 48 game area alone, none
// of the bands beside it.
TEST_F(DesktopPlatform, ThePictureButtonSavesTheGameAreaIntoItsAlbumInsideTheGallery) {
    PlatformSide platform = makePlatform();
    ScreenshotX::saveScreenshotToGallery("dokkly", 64, 48);
    // An album name that tries to leave the gallery stays inside it.
    ScreenshotX::saveScreenshotToGallery("../../outside", 64, 48);
    // The number counts on across albums: this is the third picture, so it becomes 0003 although
    // its folder holds just 0001.
    ScreenshotX::saveScreenshotToGallery("dokkly", 64, 48);
    // Saving only queues a picture; the files appear with writePendingPictures.
    EXPECT_TRUE(platform.hasPendingPictures());
    platform.writePendingPictures();
    EXPECT_FALSE(platform.hasPendingPictures());

    fs::path gallery = dir_ / "gallery";
    // Each of the six characters in "../../" becomes an underscore, which leaves one plain folder
    // name, "______outside".
    const std::vector<fs::path> expected = {gallery / "dokkly" / "dokkly-0001.png",
                                            gallery / "______outside" / "dokkly-0002.png",
                                            gallery / "dokkly" / "dokkly-0003.png"};
    // Fatal on a mismatch, because the loop below indexes savedPictures by the expected count.
    ASSERT_EQ(platform.savedPictures().size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(platform.savedPictures()[i], expected[i].string());
        eng::Image image = eng::loadImageFile(expected[i].string());
        // The game area is 3:4, so a height of 48 gives a width of 48 * 3 / 4 = 36, with a band of
        // 14 pixels cut from each side.
        ASSERT_EQ(image.width, 36);
        ASSERT_EQ(image.height, 48);
        // The first, a middle and the last column: a crop that is off to either side would show a
        // band at x = 0 or x = 35.
        for (int x : {0, 17, 35}) EXPECT_EQ(image.at(x, 10), (eng::Color4B{200, 40, 30, 255}));
    }
    // Nothing was written next to the gallery.
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(dir_)) top.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"gallery", "trace.jsonl"}));

    // A later run does not overwrite the pictures already there.
    PlatformSide again = makePlatform();
    ScreenshotX::saveScreenshotToGallery("dokkly", 64, 48);
    again.writePendingPictures();
    ASSERT_EQ(again.savedPictures().size(), 1u);
    // The new platform counts from 1 again and skips names taken in the album: 0001 exists there,
    // while 0002 went to the other album and is free here.
    EXPECT_EQ(again.savedPictures()[0], (gallery / "dokkly" / "dokkly-0002.png").string());
}

TEST_F(DesktopPlatform, AlbumNamesBecomeSafeFolderNames) {
    // Separators and control characters turn into underscores and a trailing space is dropped. A
    // name with nothing usable left, such as ".." or the empty one, falls back to "album".
    const std::pair<const char*, const char*> cases[] = {
        {"dokkly", "dokkly"}, {"My Album ", "My Album"}, {"a/b\\c", "a_b_c"},
        {"..", "album"},      {"../..", "album"},        {"", "album"},
        {"/etc", "_etc"},     {"x\ny", "x_y"},
    };
    for (auto [album, folder] : cases)
        EXPECT_EQ(PlatformSide::albumFolderName(album), folder) << album;
}

TEST_F(DesktopPlatform, OnlyWebPagesMayOpenInTheBrowser) {
    // A web scheme alone is not enough: a space or a line break anywhere, even at the very end,
    // rejects the address.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"https://exa mple.org", false},       {"https://example.org/\n", false},
        {"ftp://example.org", false},          {"", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(PlatformSide::isWebAddress(url), ok) << url;
}

TEST_F(DesktopPlatform, EveryCallIsTracedWithItsArgumentsAndTheSignatureIsNever) {
    // Not used by name below, but it must stay alive to receive the bridge calls.
    PlatformSide platform = makePlatform();
    // Lines carry the time set here rather than a clock's, which makes the whole text predictable.
    trace_.setTime(1.5);
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Play \"now\"");
    ViralX::viralShare("Dokkly", "line 1\nline 2", "tag");
    eng::java::callStaticVoidMethod("dokkly/engine/GameActivity", "openURL",
                                    "(Ljava/lang/String;)V", "https://example.org");
    eng::java::callStaticVoidMethod(ChartboostX::kBridgeClass, "setAppSignature",
                                    "(Ljava/lang/String;)V",
                                    dokkly::services::chartboostAppSignature);
    // Closed before reading, so that everything written is in the file.
    trace_.close();
    std::string text = readFile(dir_ / "trace.jsonl");
    // Quotes and line breaks inside arguments are escaped, so the two-line share text still takes
    // one trace line.
    const std::string expected =
        "{\"t\":1.5,\"kind\":\"call\",\"class\":\"com/vuzorizud/AdNetworks/"
        "AdsHandler\",\"method\":\"GASendEvent\","
        "\"sig\":\"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V\","
        "\"args\":[\"Game_Play\",\"Button\",\"Play \\\"now\\\"\"]}\n"
        "{\"t\":1.5,\"kind\":\"call\",\"class\":\"com/vuzorizud/AdNetworks/"
        "AdsHandler\",\"method\":\"viralShare\","
        "\"sig\":\"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V\","
        "\"args\":[\"Dokkly\",\"line 1\\nline 2\",\"tag\"]}\n"
        "{\"t\":1.5,\"kind\":\"call\",\"class\":\"dokkly/engine/"
        "GameActivity\",\"method\":\"openURL\","
        "\"sig\":\"(Ljava/lang/String;)V\",\"args\":[\"https://example.org\"]}\n"
        "{\"t\":1.5,\"kind\":\"call\",\"class\":\"" +
        std::string(ChartboostX::kBridgeClass) +
        "\",\"method\":\"setAppSignature\",\"sig\":\"(Ljava/lang/"
        "String;)V\",\"args\":[\"<secret>\"]}\n";
    EXPECT_EQ(text, expected);
    // Still catches a leak if the expected text above is ever changed to contain the signature.
    EXPECT_EQ(text.find(dokkly::services::chartboostAppSignature), std::string::npos);
}

TEST_F(DesktopPlatform, TheTraceNeverHoldsTheSignatureEvenInALogLine) {
    // No platform is made here: the trace itself does the replacing, at each occurrence and in the
    // middle of a text. The time was never set, so the line carries 0.
    trace_.log(std::string("oops: ") + dokkly::services::chartboostAppSignature + " twice " +
               dokkly::services::chartboostAppSignature);
    trace_.close();
    EXPECT_EQ(readFile(dir_ / "trace.jsonl"),
              "{\"t\":0,\"kind\":\"log\",\"text\":\"oops: <secret> twice <secret>\"}\n");
}

}  // namespace
