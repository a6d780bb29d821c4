// Content lookup, the texture cache and sprites made from files, on a content root of small PNG
// fixtures written at test time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/FileUtils.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Most tests here use one fixture that points the shared FileUtils at a private temporary
// directory, writes a few files into it and asks for them by relative name. Log lines are
// collected in a vector, since how often something is reported is part of what is tested. Tests
// that look at pixels open an offscreen backend first, then draw a single node and read back one
// point. FileUtils, TextureCache, the content scale factor and the log sink are shared by the
// whole process, so set-up and tear-down reset them around each fixture test.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
// What a read-back gives where nothing was drawn: the offscreen frame starts as opaque black.
constexpr Color4B kBlack{0, 0, 0, 255};

class ResTest : public ::testing::Test {
protected:
    // The cache is emptied after the content root has changed, so neither textures nor a picture
    // index read under another root carry over. The log sink goes in last, so lines_ starts with
    // nothing from the set-up itself.
    void SetUp() override {
        // Process id plus test name keeps tests that run at the same time in separate processes
        // out of each other's directories.
        root_ = fs::temp_directory_path() /
                ("res_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Cross" / "Popup");
        savedRoot_ = FileUtils::shared().getContentRoot();
        FileUtils::shared().setContentRoot(root_.string());
        TextureCache::shared().removeAllTextures();
        Texture::setContentScaleFactor(1);
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { lines_.push_back(l); });
    }
    // Undoes SetUp in an order that matters: the sink captures this fixture, so it goes first, and
    // the textures are released while the backend they were drawn with still exists.
    void TearDown() override {
        setLogSink({});
        setLogToStderr(true);
        TextureCache::shared().removeAllTextures();
        backend_.reset();
        FileUtils::shared().setContentRoot(savedRoot_);
        fs::remove_all(root_);
    }

    // The ASSERT leaves only this helper: after a failed write the test is marked as failed but
    // carries on.
    void writePng(const std::string& rel, int w, int h, Color4B c) {
        fs::create_directories((root_ / rel).parent_path());
        ASSERT_TRUE(savePng(Image(w, h, c), (root_ / rel).string()));
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read straight away. Binary mode and the string's own length keep zero bytes and line
    // ends as given.
    void writeBytes(const std::string& rel, const std::string& bytes) {
        std::ofstream((root_ / rel).string(), std::ios::binary) << bytes;
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    size_t linesContaining(const std::string& what) const {
        size_t n = 0;
        for (const auto& l : lines_) n += l.find(what) != std::string::npos;
        return n;
    }
    // Must run before drawAndRead, which uses backend_ unchecked. The scale factor is set once
    // more after creation, so that a picture pixel is one point in the sizes the tests expect.
    void openBackend() {
        backend_ = Backend::createOffscreen(32, 48);
        ASSERT_TRUE(backend_);
        Texture::setContentScaleFactor(1);
    }
    // Visits the node directly, with no scene or parent, so its position is already in frame
    // points. The point read uses the same coordinates, with y going up.
    Color4B drawAndRead(Node* n, float x, float y) {
        backend_->beginFrame();
        n->visit(backend_->renderer(), AffineTransform::identity());
        backend_->present();
        Image f;
        EXPECT_TRUE(backend_->readFrame(f));
        return f.atPoint(x, y);
    }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> lines_;
    // Null unless the test called openBackend; lookup and decoding tests do without it.
    std::unique_ptr<Backend> backend_;
};

TEST_F(ResTest, LookupTriesTheResourceDirectoryFirstThenTheRoot) {
    // The same name in both places, so that the path returned shows which directory was tried
    // first.
    writePng("Cross/both.png", 1, 1, kRed);
    writePng("both.png", 1, 1, kBlue);
    writePng("rootonly.png", 1, 1, kBlue);
    writePng("Cross/Popup/yes.png", 1, 1, kRed);
    auto& fu = FileUtils::shared();
    EXPECT_EQ(fs::path(fu.fullPathForFilename("both.png")), root_ / "Cross" / "both.png");
    EXPECT_EQ(fs::path(fu.fullPathForFilename("rootonly.png")), root_ / "rootonly.png");
    // Names that already start with the resource directory are found at the root.
    EXPECT_EQ(fs::path(fu.fullPathForFilename("Cross/Popup/yes.png")),
              root_ / "Cross" / "Popup" / "yes.png");
    EXPECT_EQ(fu.fullPathForFilename("nothere.png"), "");
    EXPECT_EQ(fu.fullPathForFilename("Cross"), "") << "a directory is not a file";
    EXPECT_TRUE(lines_.empty()) << "a plain miss is for the caller to report";

    std::vector<uint8_t> data;
    ASSERT_TRUE(fu.getFileData("rootonly.png", data));
    EXPECT_EQ(data.size(), fs::file_size(root_ / "rootonly.png"));
    // data still holds the bytes of the successful read above, so this also shows that a failed
    // read empties the caller's buffer.
    EXPECT_FALSE(fu.getFileData("nothere.png", data));
    EXPECT_TRUE(data.empty());
}

TEST_F(ResTest, NamesThatLeaveTheContentRootAreRefusedAndLogged) {
    // A real file just outside the root, so that a lookup that escaped would find it.
    writePng("../res_test_outside.png", 1, 1, kRed);
    // Climbing directly, climbing after going down, an absolute path, a bare parent and an empty
    // name. "a/../../b.png" goes one level down and two up, so it ends outside although it starts
    // inside.
    const char* refused[] = {"../res_test_outside.png",
                             "Cross/../../res_test_outside.png",
                             "/etc/passwd",
                             "a/../../b.png",
                             "..",
                             ""};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FileUtils::isSafeName(name));
        EXPECT_EQ(FileUtils::shared().fullPathForFilename(name), "");
        std::vector<uint8_t> data;
        EXPECT_FALSE(FileUtils::shared().getFileData(name, data));
    }
    // Each name is looked up twice in the loop, by path and by data, yet logged once. Of the six
    // names five count here; the empty one has its own message, checked next.
    EXPECT_EQ(linesContaining("refused"), 5u) << "one line per name, however often asked";
    EXPECT_EQ(linesContaining("without a name"), 1u);
    EXPECT_TRUE(FileUtils::isSafeName("Cross/Popup/yes.png"));
    EXPECT_TRUE(FileUtils::isSafeName("a..b.png")) << "dots inside a name are fine";
    auto t = TextureCache::shared().addImage("../res_test_outside.png");
    EXPECT_TRUE(t->empty());
    // This file lies beside root_, not in it, so the removal in TearDown does not reach it.
    fs::remove(root_.parent_path() / "res_test_outside.png");
}

TEST_F(ResTest, CacheDecodesAFileOnce) {
    writePng("a.png", 4, 2, kRed);
    auto& cache = TextureCache::shared();
    // The counter runs on for the life of the shared cache, so only the difference says what this
    // test decoded.
    uint64_t before = cache.decodeCount();
    Ref<Texture> t1 = cache.addImage("a.png");
    Ref<Texture> t2 = cache.addImage("a.png");
    auto s = Sprite::create("a.png");
    EXPECT_EQ(t1.get(), t2.get());
    EXPECT_EQ(s->getTexture(), t1.get());
    EXPECT_EQ(cache.decodeCount() - before, 1u);
    EXPECT_EQ(t1->pixelWidth(), 4);
    EXPECT_EQ(t1->pixelHeight(), 2);
    EXPECT_TRUE(cache.textureForKey("a.png") == t1);
    // textureForKey only looks up what is already cached; addImage would hand back an empty
    // texture here, not a null one.
    EXPECT_FALSE(cache.textureForKey("b.png"));
}

TEST_F(ResTest, MissingOrBrokenFilesAreLoggedOnceAndDrawNothing) {
    openBackend();
    writeBytes("broken.png", "this is not a picture");
    auto& cache = TextureCache::shared();
    // Asking repeatedly shows that a failure is remembered: three rounds, but one log line per
    // file below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cache.addImage("missing.png")->empty());
        EXPECT_TRUE(cache.addImage("broken.png")->empty());
    }
    EXPECT_EQ(linesContaining("missing.png"), 1u);
    EXPECT_EQ(linesContaining("broken.png"), 1u);

    auto s = Sprite::create("missing.png");
    ASSERT_TRUE(s) << "a missing picture still gives a sprite";
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    s->setPosition(16, 16);
    EXPECT_EQ(drawAndRead(s, 16, 16), kBlack);
    EXPECT_EQ(backend_->renderer().stats().copies, 0);
    EXPECT_EQ(linesContaining("missing.png"), 1u);

    // A picture arriving later for an empty sprite takes its whole size.
    writePng("late.png", 6, 6, kRed);
    // A sprite that had no picture takes its size from the first real one, 0 x 0 to 6 x 6. One
    // that already has a size keeps it, as TextureChangesKeepTheDisplayedRectangle shows.
    s->setTexture("late.png");
    EXPECT_EQ(s->getContentSize(), Size(6, 6));
    EXPECT_EQ(drawAndRead(s, 16, 16), kRed);
}

// Only PNG is decoded, and its header's size is checked before any decoder runs: a picture that
// claims to be huge costs nothing, whatever follows the header.
TEST_F(ResTest, OnlyPngsOfABoundedSizeAreDecoded) {
    writePng("small.png", 3, 2, kRed);
    std::string png;
    {
        std::ifstream in((root_ / "small.png").string(), std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // withSize overwrites bytes 16 to 23, so the file must reach past them.
    ASSERT_GT(png.size(), 24u);
    // Patches the PNG header: width at byte 16 and height at byte 20, each four bytes with the
    // highest first, so 4097 becomes 0, 0, 16, 1. The header's checksum is left as it was, so a
    // patched size within the limits still fails, but later, in the decoder.
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::string out = png;
        for (int i = 0; i < 4; ++i) {
            out[16 + i] = char(w >> (24 - 8 * i));
            out[20 + i] = char(h >> (24 - 8 * i));
        }
        return out;
    };
    // Bytes and the text expected in the error; an empty text means the picture must decode. The
    // height 0xFFFFFFFF must be reported as 4294967295, which a signed reading would turn into -1.
    // The 20-byte cut keeps the PNG signature but ends before the height.
    const std::pair<std::string, std::string> cases[] = {
        {png, ""},
        // Not refused for its size: decoded, and its header checksum fails.
        {withSize(kMaxPictureSide, 2), "Error reading the PNG file"},
        {withSize(kMaxPictureSide + 1, 2), "a picture of 4097x2 pixels (at most 4096 a side)"},
        {withSize(3, 0xFFFFFFFF), "a picture of 3x4294967295 pixels"},
        {withSize(0, 2), "a picture of 0x2 pixels"},
        {"BM" + std::string(60, '\0'), "not a PNG picture"},
        {png.substr(0, 20), "not a PNG picture"},
    };
    for (const auto& [bytes, why] : cases) {
        std::string error;
        Image img =
            decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
        if (why.empty()) {
            EXPECT_EQ(img.width, 3);
            // The last pixel of the 3 x 2 picture, so this covers the height as well.
            EXPECT_EQ(img.at(2, 1), kRed);
        } else {
            EXPECT_TRUE(img.empty());
            EXPECT_NE(error.find(why), std::string::npos) << error;
        }
        // The same bytes again by way of a file: loading must accept and refuse exactly what
        // decoding from memory does.
        writeBytes("case.png", bytes);
        EXPECT_EQ(loadImageFile((root_ / "case.png").string(), &error).empty(), !why.empty())
            << why;
        if (!why.empty()) {
            EXPECT_NE(error.find(why), std::string::npos) << error;
        }
    }
}

TEST(PictureIndex, ReadsNameAndSizeLinesAndSkipsTheRest) {
    PictureIndex index;
    index.parse(
        "# a comment\n"
        "\n"
        "Cross/Popup/yes.png | 120x120\n"
        "  1_DocTable/Background.png|768x1024  \r\n"
        "Sounds/air leak.png | 3x4\n"
        "yes.png | 7x7\n"
        "no bar 3x3\n"  // line 7: the first bad one
        "a.png | 0x5\n"
        "b.png | 8193x1\n"
        "c.png | 12x\n"
        "d.png | x12\n"
        "e.png | ax3\n"
        "f.png | 3x3 | why\n"
        " | 3x3\n"
        "g.png | -3x3\n"
        "h.png | 99999999999x3");
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(index.badLines(), 10u);
    EXPECT_EQ(index.firstBadLine(), 7);
    struct Case {
        const char* name;
        int width, height;  // 0: not listed
    } cases[] = {
        {"Popup/yes.png", 120, 120},        // in the resource directory
        {"Cross/Popup/yes.png", 120, 120},  // named with it
        {"yes.png", 7, 7},                  // at the root; Cross/yes.png is not listed
        {"1_DocTable/Background.png", 768, 1024},
        {"Sounds/air leak.png", 3, 4},
        {"Background.png", 0, 0},
        {"a.png", 0, 0},
        {"f.png", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names match by their whole path, with or without the resource directory in front.
        // "yes.png" therefore gives the root's 7x7 and not the 120x120 of Popup, and
        // "Background.png" alone finds nothing.
        auto size = index.sizeOf(c.name, "Cross");
        ASSERT_EQ(size.has_value(), c.width != 0);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
    index.clear();
    EXPECT_FALSE(index.sizeOf("yes.png", "Cross"));
    EXPECT_EQ(index.badLines(), 0u);
}

TEST_F(ResTest, AMissingOrBrokenPictureOfTheIndexIsAStandInOfItsSize) {
    openBackend();
    // The index lists the first picture under Cross while the test asks for it without that
    // prefix, so the size has to be found the way a file would be.
    writeBytes(PictureIndex::kFileName,
               "Cross/Popup/missing.png | 60x30\ngarbled.png | 8x12\nbad line\n");
    writeBytes("garbled.png", "this is not a picture");
    auto& cache = TextureCache::shared();
    for (int i = 0; i < 3; ++i) {
        Ref<Texture> missing = cache.addImage("Popup/missing.png");
        Ref<Texture> broken = cache.addImage("garbled.png");
        EXPECT_EQ(missing->pixelSize(), Size(60, 30));
        EXPECT_EQ(broken->pixelSize(), Size(8, 12));
    }
    EXPECT_TRUE(cache.isStandIn("Popup/missing.png"));
    EXPECT_TRUE(cache.isStandIn("garbled.png"));
    EXPECT_TRUE(cache.addImage("unlisted.png")->empty()) << "no size to stand in with";
    EXPECT_FALSE(cache.isStandIn("unlisted.png"));
    // One line a file, saying what stands in; one for the index's bad line.
    EXPECT_EQ(linesContaining("missing.png"), 1u);
    EXPECT_EQ(linesContaining("missing file Popup/missing.png; a 60x30 stand-in"), 1u);
    EXPECT_EQ(linesContaining("cannot decode garbled.png"), 1u);
    EXPECT_EQ(linesContaining("unlisted.png"), 1u);
    EXPECT_EQ(linesContaining("1 line(s) are not 'name | WxH'"), 1u);
    // Missing, garbled, unlisted and the index's bad line make four; the repeated requests added
    // none.
    EXPECT_EQ(lines_.size(), 4u);

    // Design pixels: on a window half the design height the stand-in is half as many points,
    // as its picture would be.
    Texture::setContentScaleFactor(2);
    auto s = Sprite::create("Popup/missing.png");
    // 60 x 30 pixels at a factor of 2 are 30 x 15 points. The size is fixed when the sprite is
    // made, so setting the factor back does not change it.
    EXPECT_EQ(s->getContentSize(), Size(30, 15));
    Texture::setContentScaleFactor(1);
    EXPECT_EQ(s->getContentSize(), Size(30, 15)) << "a sprite keeps the size it was made with";

    // A soft grey, translucent box: grey in the middle, clear in the corners; it draws.
    Image pixels;
    ASSERT_TRUE(cache.addImage("Popup/missing.png")->readPixels(pixels));
    Color4B mid = pixels.at(30, 15), corner = pixels.at(0, 0);
    EXPECT_EQ(corner.a, 0);
    EXPECT_GT(mid.a, 128);
    EXPECT_LT(mid.a, 255) << "what lies beneath still shows";
    EXPECT_NEAR(mid.r, mid.g, 12);
    EXPECT_NEAR(mid.g, mid.b, 12);
    EXPECT_GT(mid.r, 150) << "light, not alarming";
    // Made at a factor of 1, so it is 60 x 30 points; centred on (16, 16) it spans the frame's
    // whole width and its middle lands on the point read. The grey is blended over black there,
    // hence a lower bound than for the stored pixel.
    auto big = Sprite::create("Popup/missing.png");
    big->setPosition(16, 16);
    Color4B drawn = drawAndRead(big, 16, 16);
    EXPECT_GT(drawn.r, 100);
    EXPECT_NEAR(drawn.r, drawn.b, 12);

    // A lost context: the stand-in draws again, no file is looked for and nothing more is said.
    TextureCache::shared().reloadAllTextures();
    EXPECT_EQ(drawAndRead(big, 16, 16), drawn);
    EXPECT_EQ(lines_.size(), 4u);
}

TEST_F(ResTest, WithoutAnIndexAMissingPictureIsEmptyAndTheIndexIsReportedOnce) {
    auto& cache = TextureCache::shared();
    EXPECT_TRUE(cache.addImage("a.png")->empty());
    EXPECT_TRUE(cache.addImage("b.png")->empty());
    EXPECT_EQ(linesContaining(PictureIndex::kFileName), 1u);
    // One line for each missing picture and one for the absent index, which is not reported again
    // for the second picture.
    EXPECT_EQ(lines_.size(), 3u);
    // A pack with an index put in later is read when the cache starts over.
    writeBytes(PictureIndex::kFileName, "c.png | 2x3\n");
    // Emptying the cache also forgets that there was no index. c.png itself is never written, so
    // the 2 x 3 size can only come from the new index.
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("c.png")->pixelSize(), Size(2, 3));
}

TEST_F(ResTest, ReloadAllRecreatesTexturesFromTheirFiles) {
    openBackend();
    writePng("pic.png", 8, 8, kRed);
    auto s = Sprite::create("pic.png");
    s->setPosition(16, 16);
    EXPECT_EQ(drawAndRead(s, 16, 16), kRed);
    // The file changes on disk; the uploaded texture does not, until the context is lost.
    writePng("pic.png", 8, 8, kBlue);
    EXPECT_EQ(drawAndRead(s, 16, 16), kRed);
    TextureCache::shared().reloadAllTextures();
    // The sprite still holds the very object the cache hands out after the reload, so the new
    // pixels reach it without another setTexture.
    EXPECT_TRUE(s->getTexture() == TextureCache::shared().addImage("pic.png"));
    EXPECT_EQ(drawAndRead(s, 16, 16), kBlue);
}

TEST_F(ResTest, TextureChangesKeepTheDisplayedRectangle) {
    openBackend();
    writePng("small.png", 4, 4, kRed);
    writePng("big.png", 10, 6, kBlue);
    auto s = Sprite::create("big.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 6));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setTexture("small.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 6)) << "the content size stays";
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 6));
    // The smaller picture is drawn at its own size from the rect's top-left corner: the sprite
    // spans x 11-21, y 13-19; the 4 x 4 picture covers x 11-15, y 15-19.
    s->setPosition(16, 16);
    // Three points inside the sprite's 10 x 6 rect, of which only the first lies on the 4 x 4
    // picture: x 17 is to the right of it and y 14 is below it.
    EXPECT_EQ(drawAndRead(s, 12, 18), kRed);
    EXPECT_EQ(drawAndRead(s, 17, 18), kBlack) << "not stretched over the rect";
    EXPECT_EQ(drawAndRead(s, 12, 14), kBlack);

    // Unlike setTexture, this replaces the rect together with the texture, so the size goes from
    // 10 x 6 to 4 x 4.
    s->setDisplayFrame(SpriteFrame::whole(TextureCache::shared().addImage("small.png")));
    EXPECT_EQ(s->getContentSize(), Size(4, 4)) << "a display frame brings its own rect";
    EXPECT_TRUE(s->isFrameDisplayed(SpriteFrame::whole(s->getTexture())));
}

}  // namespace
