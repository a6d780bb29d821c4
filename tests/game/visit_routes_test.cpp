// The visit's routing table and BaseScene::goTo: every route into a built screen builds that
// screen and brings it in through the route's transition, with the click where the route has
// one; a route into a screen not built yet logs one line and stays; a screen that is leaving goes
// nowhere a second time; and no source outside visit/ includes a screen's header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fx/Transitions.h"
#include "support/FramedScreen.h"
#include "support/GameFixture.h"
#include "visit/Routes.h"

namespace {

namespace fs = std::filesystem;
using dokkly::Click;
using dokkly::Route;
using dokkly::RouteRow;
using dokkly::TransitionKind;
using gametest::FramedScreen;
using gametest::GameFixture;

constexpr char kClick[] = "effect Sounds/btn_click.wav";

// The kind of a running transition, as the table names it.
bool isKind(eng::Scene* scene, TransitionKind kind) {
    switch (kind) {
        case TransitionKind::Fade:
            return dynamic_cast<eng::TransitionFade*>(scene) != nullptr;
        case TransitionKind::CrossFade:
            return dynamic_cast<eng::TransitionCrossFade*>(scene) != nullptr;
        case TransitionKind::MoveInFromLeft:
            return dynamic_cast<eng::TransitionMoveInL*>(scene) != nullptr &&
                   dynamic_cast<eng::TransitionMoveInR*>(scene) == nullptr;
        case TransitionKind::MoveInFromRight:
            return dynamic_cast<eng::TransitionMoveInR*>(scene) != nullptr;
        case TransitionKind::FlipX:
            return dynamic_cast<eng::TransitionFlipX*>(scene) != nullptr;
        case TransitionKind::RadialWipeCCW:
            return dynamic_cast<eng::TransitionProgressRadialCCW*>(scene) != nullptr;
    }
    return false;
}

std::vector<Route> allRoutes() {
    std::vector<Route> routes;
    for (int i = 0; i < static_cast<int>(Route::Count); ++i) routes.push_back(Route(i));
    return routes;
}

bool built(const RouteRow& row) {
    return dokkly::screenRow(row.to).build != nullptr;
}

class Routes : public GameFixture {
protected:
    FramedScreen* start() {
        runScene(FramedScreen::scene());
        FramedScreen* screen = runningScreen<FramedScreen>();
        EXPECT_NE(screen, nullptr);
        forgetAll();
        return screen;
    }
    // How often `what` is among `lines`.
    static long count(const std::vector<std::string>& lines, const std::string& what) {
        return std::count(lines.begin(), lines.end(), what);
    }
};

TEST_F(Routes, EveryRouteIntoABuiltScreenBringsThatScreenInThroughItsTransition) {
    int tried = 0;
    for (Route route : allRoutes()) {
        const RouteRow& row = dokkly::routeRow(route);
        EXPECT_EQ(row.route, route);
        if (!built(row)) continue;
        ++tried;
        const char* name = dokkly::screenRow(row.to).name;
        SCOPED_TRACE(std::string("route ") + std::to_string(static_cast<int>(route)) + " to " +
                     name);
        FramedScreen* screen = start();
        ASSERT_TRUE(screen);
        screen->goTo(route);

        // The next screen is built at once (its frame restarts the music); the click comes
        // before that, after it, or not at all.
        std::vector<std::string> played = takeSounds();
        ASSERT_FALSE(played.empty());
        switch (row.click) {
            case Click::Before:
                EXPECT_EQ(played.front(), kClick);
                EXPECT_EQ(count(played, kClick), 1);
                break;
            case Click::After:
                EXPECT_EQ(played.back(), kClick);
                EXPECT_EQ(count(played, kClick), 1);
                break;
            case Click::None:
                EXPECT_EQ(count(played, kClick), 0);
                break;
        }

        // The move takes effect at the next frame.
        EXPECT_EQ(runningName(), "FramedScreen");
        frames(1);
        auto* transition =
            dynamic_cast<eng::TransitionScene*>(eng::Director::shared().getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_TRUE(isKind(transition, row.transition));
        EXPECT_FLOAT_EQ(transition->getDuration(), row.seconds);
        if (auto* fade = dynamic_cast<eng::TransitionFade*>(transition)) {
            EXPECT_EQ(fade->getFadeColor(), row.colour);
        }
        EXPECT_EQ(transition->name(), name);
        step(row.seconds);
        frames(1);
        EXPECT_FALSE(inTransition());
        EXPECT_EQ(runningName(), name);
        eng::Director::shared().reset();
    }
    EXPECT_GT(tried, 0);
}

TEST_F(Routes, ARouteIntoAScreenNotBuiltYetLogsOneLineAndStays) {
    int tried = 0;
    for (Route route : allRoutes()) {
        const RouteRow& row = dokkly::routeRow(route);
        if (built(row)) continue;
        ++tried;
        const std::string line =
            std::string(dokkly::screenRow(row.to).name) + " is not available yet";
        SCOPED_TRACE(line);
        FramedScreen* screen = start();
        ASSERT_TRUE(screen);
        screen->goTo(route);
        EXPECT_EQ(takeLog(), std::vector<std::string>{line});
        std::vector<std::string> played = takeSounds();
        EXPECT_EQ(played, row.click == Click::None ? std::vector<std::string>{}
                                                   : std::vector<std::string>{kClick});
        frames(1);
        EXPECT_FALSE(inTransition());
        EXPECT_EQ(runningScreen<FramedScreen>(), screen);
        // Staying, the screen can still go elsewhere.
        EXPECT_FALSE(screen->isLeaving());
        eng::Director::shared().reset();
    }
    // Once every screen of the visit is built, no route leads to a missing one.
    if (tried == 0) GTEST_SKIP() << "every screen is built: no route leads to a missing one";
}

TEST_F(Routes, AScreenThatIsLeavingGoesNowhereASecondTime) {
    FramedScreen* screen = start();
    ASSERT_TRUE(screen);
    screen->goTo(Route::Home);
    // The same frame: a second press, another route, a route into a screen not built yet.
    screen->goTo(Route::Home);
    screen->goTo(Route::Replay);
    screen->goTo(Route::ThermometerDone);
    // During the transition out: a timed step of the leaving screen.
    frames(1);
    ASSERT_TRUE(inTransition());
    screen->goTo(Route::Play);
    screen->goTo(Route::ThermometerDone);

    EXPECT_EQ(takeCalls(), std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Home Screen)"});
    EXPECT_EQ(count(takeSounds(), kClick), 1);
    std::vector<std::string> lines = takeLog();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("is not available yet") != std::string::npos;
                            }),
              0);
    step(0.5);
    frames(1);
    EXPECT_EQ(runningName(), "MainMenuScene");
}

// Screens are built only by the routing table: outside jni/Classes/visit/, no source includes
// the header of a screen (a class deriving from BaseScene) other than its own.
TEST(ScreenIncludes, OnlyTheRoutingTableIncludesScreens) {
    const fs::path classes = fs::path(DOKKLY_SOURCE_DIR) / "jni" / "Classes";
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::vector<std::string> screens;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        if (entry.path().extension() != ".h") continue;
        if (read(entry.path()).find("public BaseScene") == std::string::npos) continue;
        screens.push_back(fs::relative(entry.path(), classes).generic_string());
    }
    ASSERT_FALSE(screens.empty());

    const std::regex include("#include \"([^\"]+)\"");
    std::vector<std::string> offenders;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(DOKKLY_SOURCE_DIR) / "jni")) {
        const fs::path& p = entry.path();
        if (p.extension() != ".h" && p.extension() != ".cpp") continue;
        std::string mine = fs::relative(p, classes).replace_extension(".h").generic_string();
        if (mine.rfind("visit/", 0) == 0) continue;
        std::string text = read(p);
        for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m) {
            std::string header = (*m)[1];
            if (header == mine) continue;
            if (std::find(screens.begin(), screens.end(), header) != screens.end()) {
                offenders.push_back(fs::relative(p, DOKKLY_SOURCE_DIR).generic_string() +
                                    " includes " + header);
            }
        }
    }
    EXPECT_EQ(offenders, std::vector<std::string>{});
}

}  // namespace
