// The `dokkly` program in a real window: an X server of the test's own (Xvfb), the program on
// it through SDL's X11 driver, and a person's mouse (xdotool): play on the title, Fiona on the
// patient selection, the reception's arrow, and the thermometer dragged into the mouth, each
// step waited for in the trace as a person waits for the screen to come (and a click that did
// nothing tried again, as a person would). Checked: the screens in their order, the thermometer's
// whistle and the station's end (on to the stethoscope), the menu key closing the program, and
// what the window showed at the thermometer, read back from the X server (kept under
// DOKKLY_WINDOW_SHOTS as window-thermometer.png) against the same moment played headless.
// Where no X server can start, the test says so and is skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JsonReader.h"
#include "ScriptText.h"
#include "XGrab.h"
#include "engine/res/Image.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::readFile;

namespace {

constexpr int kWidth = 600, kHeight = 800;

// The full path of `name` on PATH, or nothing.
std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// This process's environment with `set` added (NAME=value, replacing) and `unset` removed.
std::vector<std::string> environmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& s : set) drop = drop || s.substr(0, s.find('=')) == name;
        for (const std::string& u : unset) drop = drop || u == name;
        if (!drop) out.push_back(entry);
    }
    out.insert(out.end(), set.begin(), set.end());
    return out;
}

// A child process: stdout and stderr to files, killed and reaped when it goes out of scope.
class Child {
public:
    // Descriptors opened without close-on-exec are inherited as they are.
    Child(std::vector<std::string> args, const std::vector<std::string>& env, const fs::path& out,
          const fs::path& err) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envCopy = env;
        std::vector<char*> envp;
        for (std::string& e : envCopy) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() {
        reap(false);
        return pid_ > 0;
    }
    // Waits up to `seconds` for the child to end; its exit status (128 + signal when killed by
    // one), or nothing while it still runs.
    std::optional<int> wait(double seconds) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && Clock::now() < until) {
            if (reap(false)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!wait(5)) {
            kill(pid_, SIGKILL);
            reap(true);
        }
    }

private:
    bool reap(bool block) {
        if (pid_ <= 0) return true;
        int st = 0;
        if (waitpid(pid_, &st, block ? 0 : WNOHANG) != pid_) return false;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        pid_ = -1;
        return true;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// An X server of the test's own. `display` is empty (and `why` says why) when none started.
class XServer {
public:
    explicit XServer(const fs::path& dir) {
        std::optional<std::string> xvfb = findProgram("Xvfb");
        if (!xvfb) {
            why = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe for Xvfb's display number";
            return;
        }
        // Xvfb picks a free display number and writes it to the pipe once it takes clients.
        server_.emplace(
            std::vector<std::string>{*xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp", "-noreset"},
            environmentWith({}, {}), dir / "xvfb.out", dir / "xvfb.err");
        close(fds[1]);
        std::string number;
        auto until = Clock::now() + std::chrono::seconds(20);
        while (server_->started() && Clock::now() < until &&
               number.find('\n') == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[32];
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                number.append(buf, size_t(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            why = "Xvfb did not start: " + readFile(dir / "xvfb.err").substr(0, 400);
            server_.reset();
            return;
        }
        display = ":" + number.substr(0, number.find('\n'));
    }

    std::string display;
    std::string why;

private:
    std::optional<Child> server_;
};

// What the trace has said so far.
struct TraceSoFar {
    std::vector<std::string> scenes;
    std::vector<std::string> effects;
    int finished = 0;

    bool hasScene(const std::string& name) const {
        return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
    }
};

TraceSoFar readTrace(const fs::path& file) {
    TraceSoFar t;
    std::istringstream in(readFile(file));
    std::string line;
    while (std::getline(in, line)) {
        e2e::JsonValue v;
        std::string error;
        // The last line may still be on its way.
        if (!e2e::JsonReader().parse(line, v, error) || !v.isObject()) continue;
        const e2e::JsonObject& o = v.object();
        const std::string& kind = o.at("kind").string();
        if (kind == "scene") t.scenes.push_back(o.at("name").string());
        if (kind == "sound" && o.at("op").string() == "effect") {
            t.effects.push_back(o.at("file").string());
        }
        if (kind == "call" && o.at("method").string() == "finishGame") ++t.finished;
    }
    return t;
}

// The share of pixels whose colour differs by more than 40 in any channel.
double differingShare(const eng::Image& a, const eng::Image& b) {
    if (a.width != b.width || a.height != b.height || a.empty()) return 1;
    size_t differ = 0, all = size_t(a.width) * size_t(a.height);
    for (size_t i = 0; i < all; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(a.rgba[i * 4 + c]) - b.rgba[i * 4 + c]));
        differ += d > 40;
    }
    return double(differ) / double(all);
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(DOKKLY_WINDOW_SHOTS);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // Runs xdotool with `args` against the X server; its output, or nothing when it failed or
    // took longer than `seconds`.
    std::optional<std::string> xdotool(std::vector<std::string> args, double seconds = 20) {
        args.insert(args.begin(), xdotool_);
        fs::path out = dir_ / "xdotool.out";
        Child child(args, env_, out, dir_ / "xdotool.err");
        std::optional<int> status = child.wait(seconds);
        if (!status || *status != 0) return std::nullopt;
        return readFile(out);
    }

    // Moves the mouse to a point of the window given as fractions from its lower-left corner.
    std::vector<std::string> moveTo(double fx, double fy) {
        return {"mousemove", "--window", window_, std::to_string(int(fx * kWidth)),
                std::to_string(int((1 - fy) * kHeight))};
    }

    void click(double fx, double fy) {
        std::vector<std::string> a = moveTo(fx, fy);
        a.insert(a.end(), {"click", "1"});
        EXPECT_TRUE(xdotool(a)) << readFile(dir_ / "xdotool.err");
    }

    // Presses, moves in `steps` steps 30 ms apart, releases.
    void drag(double fx1, double fy1, double fx2, double fy2, int steps) {
        std::vector<std::string> a = moveTo(fx1, fy1);
        a.insert(a.end(), {"mousedown", "1", "sleep", "0.05"});
        for (int i = 1; i <= steps; ++i) {
            double f = double(i) / steps;
            std::vector<std::string> m = moveTo(fx1 + (fx2 - fx1) * f, fy1 + (fy2 - fy1) * f);
            a.insert(a.end(), m.begin(), m.end());
            a.insert(a.end(), {"sleep", "0.03"});
        }
        a.insert(a.end(), {"mouseup", "1"});
        EXPECT_TRUE(xdotool(a)) << readFile(dir_ / "xdotool.err");
    }

    // Waits until the trace satisfies `done`, up to `seconds`.
    bool waitFor(const std::function<bool(const TraceSoFar&)>& done, double seconds) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (done(readTrace(trace_))) return true;
            if (program_ && !program_->running()) return done(readTrace(trace_));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool waitForScene(const std::string& name, double seconds) {
        return waitFor([&](const TraceSoFar& t) { return t.hasScene(name); }, seconds);
    }
    static void pause(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    // A press that leads on to `next`, tried again (as a person tries again) while nothing
    // happens: `tries` times, `patience` seconds each.
    bool pressUntil(const std::function<void()>& press, const std::string& next, int tries,
                    double patience) {
        for (int i = 0; i < tries; ++i) {
            press();
            if (waitForScene(next, patience)) return true;
        }
        return false;
    }

    fs::path dir_, trace_;
    std::string xdotool_, window_;
    std::vector<std::string> env_;
    std::optional<Child> program_;
};

TEST_F(Window, APersonPlaysFromTheTitleToTheThermometerWithTheMouse) {
    XServer x(dir_);
    if (x.display.empty()) GTEST_SKIP() << "no X server could start: " << x.why;
    std::optional<std::string> xdotool = findProgram("xdotool");
    if (!xdotool) GTEST_SKIP() << "xdotool is not installed";
    xdotool_ = *xdotool;
    // SDL 2.26's X11 driver makes libdbus keep one allocation it never frees (SDL has no way to
    // shut dbus down); the leak checker is told to pass over that library alone.
    {
        std::ofstream supp(dir_ / "lsan.supp");
        supp << "leak:libdbus-1.so\n";
    }
    // SDL's software renderer draws the window and puts it on the X server plainly, as headless
    // runs are drawn; OpenGL under Xvfb would be Mesa's, whose allocations the leak checker
    // cannot name once the driver is unloaded at the end.
    env_ = environmentWith(
        {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
         "SDL_FRAMEBUFFER_ACCELERATION=0", "SDL_AUDIODRIVER=dummy",
         "LSAN_OPTIONS=print_suppressions=0:suppressions=" + (dir_ / "lsan.supp").string()},
        {"DOKKLY_HEADLESS"});

    trace_ = dir_ / "trace.jsonl";
    program_.emplace(std::vector<std::string>{DOKKLY_PROGRAM, "--size", "600x800", "--mute",
                                              "--seed", "3", "--trace", trace_.string(),
                                              "--screenshots", (dir_ / "shots").string(),
                                              "--gallery", (dir_ / "gallery").string()},
                     env_, dir_ / "dokkly.out", dir_ / "dokkly.err");
    ASSERT_TRUE(program_->started());
    std::optional<std::string> found =
        this->xdotool({"search", "--sync", "--onlyvisible", "--name", "^Dokkly$"}, 60);
    ASSERT_TRUE(found) << "no window appeared\n" << readFile(dir_ / "dokkly.err");
    window_ = found->substr(0, found->find('\n'));
    std::string err = readFile(dir_ / "dokkly.err");
    ASSERT_EQ(err.find("running headless"), std::string::npos) << err;

    // The title: Play, once its picture has come.
    ASSERT_TRUE(waitForScene("MainMenuScene", 60)) << readFile(dir_ / "dokkly.err");
    pause(1.5);
    ASSERT_TRUE(pressUntil([&] { click(0.38, 0.40); }, "CharacterSelection", 4, 5));
    // The selection flips in over a second; Fiona is right of the middle.
    pause(1.5);
    ASSERT_TRUE(pressUntil([&] { click(0.70, 0.50); }, "DocTableScene", 4, 5));
    // The reception fades in over 2 s; the arrow comes once the patient has arrived.
    pause(5.5);
    ASSERT_TRUE(pressUntil([&] { click(0.88, 0.20); }, "tempratureScene", 6, 3));
    // The sob lasts 5 s; then the thermometer wobbles under the pointing arrow.
    pause(6.5);
    eng::Image shown = e2e::grabWindow(x.display, std::stoul(window_), kWidth, kHeight);
    ASSERT_FALSE(shown.empty()) << "the window could not be read back";
    eng::savePng(shown, (dir_ / "window-thermometer.png").string());
    // Taken at its middle and pulled down into the mouth: it snaps in and whistles.
    auto whistled = [](const TraceSoFar& t) {
        return std::find(t.effects.begin(), t.effects.end(), "Sounds/thermometer_whistle.wav") !=
               t.effects.end();
    };
    bool snapped = false;
    for (int i = 0; i < 3 && !snapped; ++i) {
        drag(0.50, 0.80, 0.50, 0.15, 20);
        snapped = waitFor(whistled, 6);
    }
    EXPECT_TRUE(snapped) << "the thermometer never reached the mouth";
    // The reading done, the station moves on to the stethoscope.
    EXPECT_TRUE(waitForScene("stethScene", 15));
    // F10 is the menu key: the game ends and the program closes (a key pressed while the
    // stations cross-fade reaches nothing, so it is pressed again).
    std::optional<int> status;
    for (int i = 0; i < 5 && !status; ++i) {
        std::vector<std::string> key = moveTo(0.5, 0.5);
        key.insert(key.end(), {"key", "F10"});
        EXPECT_TRUE(this->xdotool(key));
        status = program_->wait(6);
    }
    ASSERT_TRUE(status) << "the menu key did not close the program";
    EXPECT_EQ(*status, 0) << readFile(dir_ / "dokkly.err");

    TraceSoFar t = readTrace(trace_);
    const std::vector<std::string> expected{"MainMenuScene", "CharacterSelection", "DocTableScene",
                                            "tempratureScene", "stethScene"};
    EXPECT_EQ(t.scenes, expected);
    EXPECT_EQ(t.finished, 1);

    // The same moment played headless: the window showed the same picture, bobbing arrow and
    // wobbling thermometer aside; the reception, for scale, is far from it.
    {
        std::ofstream script(dir_ / "reference.dks");
        script << "wait 1.5\ntap 38% 40%\nwait 2\ntap 70% 50%\nwait 4.5\ncapture reception\n"
                  "tap 88% 20%\nwait 6\ncapture thermometer\n";
    }
    Child reference(
        {DOKKLY_PROGRAM, "--headless", "--mute", "--seed", "3", "--size", "600x800", "--script",
         (dir_ / "reference.dks").string(), "--screenshots", (dir_ / "reference").string()},
        environmentWith({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, {}),
        dir_ / "reference.out", dir_ / "reference.err");
    std::optional<int> refStatus = reference.wait(120);
    ASSERT_TRUE(refStatus && *refStatus == 0) << readFile(dir_ / "reference.err");
    eng::Image thermometer = eng::loadImageFile((dir_ / "reference" / "thermometer.png").string());
    eng::Image reception = eng::loadImageFile((dir_ / "reference" / "reception.png").string());
    double same = differingShare(shown, thermometer), other = differingShare(shown, reception);
    EXPECT_LT(same, 0.08) << "the window did not show the thermometer station";
    EXPECT_GT(other, 0.25) << "the comparison cannot tell two screens apart";
    std::printf(
        "window against headless: %.1f %% of pixels differ (against the reception %.1f %%)\n",
        100 * same, 100 * other);
}

}  // namespace
