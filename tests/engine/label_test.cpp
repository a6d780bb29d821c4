// Labels: TrueType text through the content lookup, drawn on the offscreen surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/FileUtils.h"
#include "engine/ui/Label.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const fs::path kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test works in a content folder of its own that holds a copy of the font, so labels find it
// by the relative name "Fonts/Test.ttf". The content root and the log settings are shared by the
// process, so TearDown puts them back.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once but TearDown still runs. An empty root_ tells it that there
        // is no folder to remove and no root to restore.
        if (!fs::exists(kSystemFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // The process id and the test name keep runs going on at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("label_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "Fonts");
        fs::copy_file(kSystemFont, root_ / "Fonts" / "Test.ttf",
                      fs::copy_options::overwrite_existing);
        savedRoot_ = FileUtils::shared().getContentRoot();
        FileUtils::shared().setContentRoot(root_.string());
        backend_ = Backend::createOffscreen(200, 300);
        ASSERT_TRUE(backend_);
        setLogToStderr(false);
        // The sink captures this fixture, so TearDown must take it out before the fixture is
        // destroyed.
        setLogSink([this](const std::string& l) { lines_.push_back(l); });
    }
    void TearDown() override {
        setLogSink({});
        setLogToStderr(true);
        backend_.reset();
        if (!root_.empty()) {
            FileUtils::shared().setContentRoot(savedRoot_);
            fs::remove_all(root_);
        }
    }
    // Draws one node as a whole frame without a scene. With the identity as parent transform, the
    // node's position is its place in the window.
    Image draw(Node* n) {
        backend_->beginFrame();
        n->visit(backend_->renderer(), AffineTransform::identity());
        backend_->present();
        Image f;
        EXPECT_TRUE(backend_->readFrame(f));
        return f;
    }
    // The window-point box of the pixels that are not black; empty when there are none.
    static Rect inkBox(const Image& f) {
        // The limits start inside out, so the first inked pixel sets all four, and x1 stays -1
        // when there is none.
        int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                Color4B c = f.at(x, y);
                // Very faint edge pixels, with a channel sum of 60 or less, count as background.
                if (c.r + c.g + c.b > 60) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 < 0) return {};
        // Image rows run downwards and window points upwards, so the lowest row gives the box's y.
        // In a frame 300 high, rows 240 to 259 give y = 300 - 1 - 259 = 40 and height 20.
        return {float(x0), float(f.height - 1 - y1), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> lines_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(LabelTest, ContentSizeIsTheRenderedTextAndFollowsTheString) {
    auto l = Label::create("Hi", "Fonts/Test.ttf", 20);
    ASSERT_TRUE(l);
    Size small = l->getContentSize();
    EXPECT_GT(small.width, 10);
    EXPECT_GE(small.height, 20);
    EXPECT_LT(small.height, 30);
    l->setString("Hi there, doctor");
    EXPECT_GT(l->getContentSize().width, 3 * small.width);
    // The height comes from the line and not from the letters in it: the comma hangs below the
    // baseline, "Hi" does not, and both are equally high.
    EXPECT_EQ(l->getContentSize().height, small.height);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto big = Label::create("Hi", "Fonts/Test.ttf", 40);
    // Twice the font size gives about twice the height; 1.8 leaves room for rounding to whole
    // pixels.
    EXPECT_GT(big->getContentSize().height, 1.8f * small.height);
    // Two lines are twice as high.
    l->setString("Hi\nHi");
    EXPECT_EQ(l->getContentSize().height, 2 * small.height);
}

TEST_F(LabelTest, TextIsDrawnInTheLabelsColourAroundItsPosition) {
    auto l = Label::create("Pills Eaten: 3", "Fonts/Test.ttf", 24);
    l->setColor({0, 255, 0});
    l->setPosition(100, 50);
    Image f = draw(l);
    Rect ink = inkBox(f);
    ASSERT_FALSE(ink.size.empty());
    // The anchor is the centre, so the box starts half its size to the left of and below (100,
    // 50).
    Rect box{100 - l->getContentSize().width / 2, 50 - l->getContentSize().height / 2,
             l->getContentSize().width, l->getContentSize().height};
    // One point of slack on each side allows for edges that fall between pixels.
    EXPECT_GE(ink.minX(), box.minX() - 1);
    EXPECT_LE(ink.maxX(), box.maxX() + 1);
    EXPECT_GE(ink.minY(), box.minY() - 1);
    EXPECT_LE(ink.maxY(), box.maxY() + 1);
    // Ink across most of the width shows that the whole text was drawn, not just its first
    // letters.
    EXPECT_GT(ink.size.width, 0.8f * box.size.width);
    int green = 0, other = 0;
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
        // Each comparison adds 0 or 1, so these count pixels. Any red or blue would mean that the
        // colour had not tinted the whole glyph, its soft edges included.
        green += f.rgba[i + 1] > 200;
        other += f.rgba[i] > 30 || f.rgba[i + 2] > 30;
    }
    EXPECT_GT(green, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, AlignmentPlacesLinesInsideTheDimensions) {
    struct Case {
        TextAlignment align;
        float expectedLeft;  // where the single short line starts, in the 160-point box
    };
    // A label without dimensions is as wide as its text, which gives the width the expected
    // positions are worked out from.
    auto measure = Label::create("ab", "Fonts/Test.ttf", 20);
    float lineW = measure->getContentSize().width;
    // If the text were 24 points wide, the lines would start at 0, (160 - 24) / 2 = 68 and 160 -
    // 24 = 136.
    const Case cases[] = {{TextAlignment::Left, 0},
                          {TextAlignment::Center, (160 - lineW) / 2},
                          {TextAlignment::Right, 160 - lineW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        auto l = Label::create("ab", "Fonts/Test.ttf", 20, Size{160, 40}, c.align);
        EXPECT_EQ(l->getContentSize(), Size(160, 40));
        // With the anchor in the lower-left corner the box starts exactly at x = 20, which the
        // check below takes off again.
        l->setAnchorPoint({0, 0});
        l->setPosition(20, 10);
        Rect ink = inkBox(draw(l));
        ASSERT_FALSE(ink.size.empty());
        // A glyph's ink starts a little to the right of its line position, so the match is only
        // within 4 points.
        EXPECT_NEAR(ink.minX() - 20, c.expectedLeft, 4);
    }
}

TEST_F(LabelTest, MissingFontOrBadSizeIsLoggedOnceAndDrawsNothing) {
    auto a = Label::create("Hello", "Fonts/Missing.ttf", 20);
    // A second label and a later setString ask for the same missing font again, and still one line
    // is logged.
    auto b = Label::create("Hello", "Fonts/Missing.ttf", 20);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    a->setString("Other");
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                            [](const std::string& l) {
                                return l.find("Fonts/Missing.ttf") != std::string::npos;
                            }),
              1);
    a->setPosition(100, 50);
    EXPECT_TRUE(inkBox(draw(a)).size.empty());
    // The label issues no draw at all, instead of drawing an empty picture.
    EXPECT_EQ(backend_->renderer().stats().copies, 0);

    size_t before = lines_.size();
    auto z = Label::create("Hello", "Fonts/Test.ttf", 0);
    auto n = Label::create("Hello", "Fonts/Test.ttf", -3);
    EXPECT_EQ(z->getContentSize(), Size(0, 0));
    EXPECT_EQ(n->getContentSize(), Size(0, 0));
    // The font itself is good here, so each bad size brings one line of its own.
    EXPECT_EQ(lines_.size(), before + 2);
}

TEST_F(LabelTest, ABrokenOrCutShortFontIsLoggedOnceAndTheLabelGoesOn) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // label opens it.
    std::ofstream(root_ / "Fonts" / "Garbage.ttf", std::ios::binary)
        << std::string(40000, '\x5a');
    fs::copy_file(kSystemFont, root_ / "Fonts" / "Half.ttf");
    // The start of the file, with its table directory, stays intact, while some of the tables it
    // points to now lie past the end. Such a font can fail later than one that is garbage from the
    // first byte.
    fs::resize_file(root_ / "Fonts" / "Half.ttf", fs::file_size(kSystemFont) / 2);
    for (const char* font : {"Fonts/Garbage.ttf", "Fonts/Half.ttf"}) {
        SCOPED_TRACE(font);
        lines_.clear();
        auto a = Label::create("Hello", font, 20);
        // The other size shows that the failure is logged once for the font, not once for each
        // size.
        auto b = Label::create("Hello there", font, 30);
        ASSERT_TRUE(a && b);
        a->setString("Other words");
        a->setPosition(100, 50);
        // What a broken font shows is not checked; drawing it only has to come through without
        // another log line.
        draw(a);
        EXPECT_EQ(lines_.size(), 1u);
        EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                                [&](const std::string& l) {
                                    return l.find(font) != std::string::npos;
                                }),
                  1);
    }
}

TEST_F(LabelTest, EmptyFontNameIsTheDefaultFont) {
    auto l = Label::create("Pills Eaten: 0", "", 30);
    EXPECT_GT(l->getContentSize().width, 50);
    // No line means that the empty name was not looked up as a missing file.
    EXPECT_TRUE(lines_.empty());
}

}  // namespace
