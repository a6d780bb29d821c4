// The `dokkly` program's command line, script language and script timing, checked in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "desktop/Json.h"
#include "desktop/Monkey.h"
#include "desktop/Options.h"
#include "desktop/Reports.h"
#include "desktop/Script.h"
#include "desktop/ScriptPlayer.h"

using namespace desktop;
using namespace std::string_literals;

namespace {

// An empty argument list must parse without error and leave each option at its built-in value. The
// seed is an optional, so "no seed given" stays distinct from a seed of 0.
TEST(DesktopOptions, DefaultsWhenNothingIsGiven) {
    OptionsResult r = parseOptions({});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 600);
    EXPECT_EQ(r.options.height, 800);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_EQ(r.options.ads, AdsMode::Off);
    EXPECT_EQ(r.options.drawEvery, 1);
    EXPECT_EQ(r.options.monkeyEvents, 0);
    EXPECT_EQ(r.options.renderer, RendererKind::Sdl);
}

TEST(DesktopOptions, EveryOptionIsRead) {
    // Both spellings are mixed on purpose: most values follow as the next argument, while
    // `--trace=t.jsonl` carries its value after the equals sign. `-42` must be taken as the value
    // of `--seed` although it starts with a dash. `--headless` has to be in the list, because
    // `--draw-every` is refused without it.
    OptionsResult r = parseOptions({"--size",
                                    "768x1024",
                                    "--headless",
                                    "--script",
                                    "s.dks",
                                    "--trace=t.jsonl",
                                    "--screenshots",
                                    "shots",
                                    "--gallery",
                                    "g",
                                    "--seed",
                                    "-42",
                                    "--ads",
                                    "simulate",
                                    "--resources",
                                    "res",
                                    "--mute",
                                    "--draw-every",
                                    "5",
                                    "--monkey",
                                    "300",
                                    "--renderer",
                                    "gles"});
    // A fatal check, so a failed parse reports its message once and doesn't go on to a run of
    // misleading field mismatches.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.width, 768);
    EXPECT_EQ(o.height, 1024);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptFile, "s.dks");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.screenshotsDir, "shots");
    EXPECT_EQ(o.galleryDir, "g");
    EXPECT_EQ(o.seed, -42);
    EXPECT_EQ(o.ads, AdsMode::Simulate);
    EXPECT_EQ(o.resourcesDir, "res");
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.drawEvery, 5);
    EXPECT_EQ(o.monkeyEvents, 300);
    EXPECT_EQ(o.renderer, RendererKind::Gles);
}

TEST(DesktopOptions, MalformedOptionsNameTheOptionAndTheFault) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // `0x800` and `-5x800` have the right WxH form and fail on the range, whereas `600x` fails on
    // the form. `--draw-every` appears twice because its value and its need for `--headless` are
    // separate faults. The last argument uses the `s` suffix, as a plain C string would end at its
    // embedded NUL and drop `tail`.
    const Case cases[] = {
        {{"--size", "600"}, "option --size: expected WxH"},
        {{"--size", "600x"}, "option --size: expected WxH"},
        {{"--size", "0x800"}, "option --size: each side must be 1 to 8192"},
        {{"--size", "600x99999"}, "option --size: each side must be 1 to 8192"},
        {{"--size", "-5x800"}, "option --size: each side must be"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"extra"}, "unknown option 'extra'"},
        {{"--script"}, "option --script needs a value"},
        {{"--trace="}, "option --trace needs a value"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--seed", "12x"}, "option --seed: expected an integer, got '12x'"},
        {{"--ads", "sometimes"}, "option --ads: expected off, simulate or fail"},
        {{"--renderer", "vulkan"}, "option --renderer: expected sdl or gles"},
        {{"--headless", "--draw-every", "0"}, "option --draw-every: expected a whole number"},
        {{"--draw-every", "3"}, "option --draw-every needs --headless"},
        {{"--monkey", "-1"}, "option --monkey: expected a whole number"},
        // The rejected text is echoed as a short, printable excerpt.
        {{"--seed", std::string(10 << 20, '7') + "x"},
         "option --seed: expected an integer, got '" + std::string(40, '7') + "...'"},
        {{"--\x01\x1b[2J\xff\0tail"s}, "unknown option '--\\x01\\x1B[2J\\xFF\\x00tail'"},
    };
    for (const Case& c : cases) {
        OptionsResult r = parseOptions(c.args);
        // The expected text may sit anywhere in the message, so a case can pin only the part that
        // matters, such as the range fault without its exact bounds.
        EXPECT_NE(r.error.find(c.message), std::string::npos)
            << "args[0]=" << c.args[0].substr(0, 40) << " error=" << r.error;
        // Holds even for the case with a seed of more than ten million digits, so the length of a
        // message doesn't grow with the input.
        EXPECT_LT(r.error.size(), 200u);
    }
}

// A content root that cannot hold the content pack stops the program before it starts.
TEST(DesktopOptions, TheContentRootMustBeAFolderWithSomethingInIt) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "dokkly_content_root";
    // Leftovers of an interrupted run would change the outcome, for example by putting something
    // into the folder that must be empty.
    fs::remove_all(dir);
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "pack");
    { std::ofstream(dir / "pack" / "Title.png") << "x"; }
    { std::ofstream(dir / "plain") << "x"; }
    // Pairs a root with the fault expected for it, where an empty text means the root is accepted.
    // `missing` is never created. The two streams above are temporaries, closed at the end of
    // their statements, so both files are complete by now.
    const std::pair<fs::path, const char*> cases[] = {
        {dir / "missing", "does not exist"},
        {dir / "plain", "is not a folder"},
        {dir / "empty", "is an empty folder"},
        {dir / "pack", ""},
    };
    for (const auto& [root, fault] : cases) {
        OptionsResult r = parseOptions({"--resources", root.string()});
        // Parsing succeeds even for a root that doesn't exist. The disk is looked at only by
        // `checkContentRoot`, which callers must run as a second step.
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(contentRoot(r.options), root.string());
        std::string error = checkContentRoot(r.options);
        // Tests the first character of the C string, so "" selects the success branch.
        if (*fault) {
            EXPECT_EQ(error, "option --resources: '" + root.string() + "' " + fault);
        } else {
            EXPECT_EQ(error, "") << root;
        }
    }
    fs::remove_all(dir);
}

TEST(DesktopScript, EveryCommandParses) {
    ScriptResult r = parseScript(
        "# a visit\n"
        "wait 1.5\n"
        "tap 50% 25%   # the play button\n"
        "down 10 20\nmove 11 21\nup 12 22\n"
        "drag 1 2 3 4\n"
        "drag 1 2 3 4 5 0.25\n"
        "key back\nkey menu\n"
        "background\nforeground\ncontext-lost\n"
        "report interstitialReady 6 game_start\n"
        "report showNativeMessageBox \"Hello there\" \"a \\\"b\\\"\"\n"
        "report rewardUser\n"
        "capture title-1.png\n"
        "quit\n",
        "visit.dks");
    ASSERT_EQ(r.error, "");
    // The comment line yields no command and the other 17 lines yield one each, in script order.
    // The indices below rely on that, hence the fatal check before them.
    ASSERT_EQ(r.commands.size(), 17u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, CommandKind::Tap);
    // A percentage is kept as such by the parser and turned into points only when a window side is
    // supplied: 50% of 600 is 300, and 25% of 800 is 200.
    EXPECT_DOUBLE_EQ(c[1].x1.resolve(600), 300);
    EXPECT_DOUBLE_EQ(c[1].y1.resolve(800), 200);
    EXPECT_EQ(c[5].kind, CommandKind::Drag);
    // This drag gives only its four coordinates, so the step count and duration are the parser's
    // defaults. The next one gives both.
    EXPECT_EQ(c[5].steps, 10);
    EXPECT_DOUBLE_EQ(c[5].seconds, 0.5);
    EXPECT_EQ(c[6].steps, 5);
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.25);
    // Key names become numeric codes during parsing: `back` is 4 and `menu` is 82, the same codes
    // the player hands to the sink and the monkey produces.
    EXPECT_EQ(c[7].keyCode, 4);
    EXPECT_EQ(c[8].keyCode, 82);
    EXPECT_EQ(c[11].kind, CommandKind::ContextLost);
    EXPECT_EQ(c[12].name, "interstitialReady");
    ASSERT_EQ(c[12].args.size(), 2u);
    // The type of an argument is settled at parse time. `std::get` throws if the other alternative
    // is held, so these lines check the type along with the value.
    EXPECT_EQ(std::get<int32_t>(c[12].args[0]), 6);
    EXPECT_EQ(std::get<std::string>(c[12].args[1]), "game_start");
    EXPECT_EQ(std::get<std::string>(c[13].args[0]), "Hello there");
    // Inside quotes a backslash escapes a quote, and neither the outer quotes nor the backslashes
    // reach the argument.
    EXPECT_EQ(std::get<std::string>(c[13].args[1]), "a \"b\"");
    EXPECT_TRUE(c[14].args.empty());
    EXPECT_EQ(c[15].name, "title-1.png");
    EXPECT_EQ(c[16].kind, CommandKind::Quit);
}

TEST(DesktopScript, MalformedLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait\n", "s.dks:1: wait takes 1 argument (seconds), got 0 arguments"},
        {"# comment\n\ntap 1\n", "s.dks:3: tap takes 2 arguments (X Y), got 1 argument"},
        {"tap 10 abc", "s.dks:1: 'abc' is not a coordinate"},
        {"tap 10 5%%", "s.dks:1: '5%%' is not a coordinate"},
        {"wait 1\nwait -1", "s.dks:2: '-1' is not a duration in seconds"},
        {"wait nan", "s.dks:1: 'nan' is not a duration"},
        {"drag 1 2 3", "s.dks:1: drag takes 4 to 6 arguments"},
        {"drag 1 2 3 4 0", "s.dks:1: '0' is not a number of steps"},
        {"drag 1 2 3 4 2.5", "s.dks:1: '2.5' is not a number of steps"},
        {"drag 1 2 3 4 5 fast", "s.dks:1: 'fast' is not a duration"},
        {"key home", "s.dks:1: unknown key 'home' (back or menu)"},
        {"jump 1 2", "s.dks:1: unknown command 'jump'"},
        {"quit now", "s.dks:1: quit takes no arguments, got 1 argument"},
        {"capture", "s.dks:1: capture takes 1 argument (a name), got 0 arguments"},
        {"capture ../escape", "s.dks:1: '../escape' is not a capture name"},
        {"capture .hidden", "s.dks:1: '.hidden' is not a capture name"},
        {"report", "s.dks:1: report takes a NAME"},
        {"report adClicked 6", "s.dks:1: unknown report 'adClicked'"},
        {"report interstitialReady 6", "s.dks:1: report interstitialReady takes 2 arguments"},
        {"report interstitialReady six game_start",
         "s.dks:1: report interstitialReady: 'six' is not a whole number"},
        {"report bannerLoaded 99999999999", "s.dks:1: report bannerLoaded: '99999999999' is not"},
        {"report bannerLoaded \"8\"", "s.dks:1: report bannerLoaded: '8' is not a whole number"},
        {"report cloudDataReceived \"open", "s.dks:1: unterminated quoted text"},
        // Nothing runs for more than a day, and no coordinate leaves the float range.
        {"wait 1e300", "s.dks:1: '1e300' is not a duration in seconds (a number, 0 to 86400)"},
        {"wait 86400.5", "s.dks:1: '86400.5' is not a duration"},
        {"drag 1 2 3 4 5 1e9", "s.dks:1: '1e9' is not a duration"},
        {"tap 1e308% 50%",
         "s.dks:1: '1e308%' is too far off (a coordinate lies within 1000000 "
         "points or 10000% of the origin)"},
        {"tap 10 -1e39", "s.dks:1: '-1e39' is too far off"},
        {"drag 0 0 1000001 0", "s.dks:1: '1000001' is too far off"},
        {"move 0 10000.5%", "s.dks:1: '10000.5%' is too far off"},
    };
    for (const Case& c : cases) {
        ScriptResult r = parseScript(c.text, "s.dks");
        // `rfind` at position 0 is a "starts with" test. It fixes the file, the line and the
        // fault, and leaves the rest of the message free.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "script: " << c.text << "\nerror: " << r.error;
        // A failed parse hands back no commands at all, even when earlier lines were good, as in
        // `wait 1` followed by `wait -1`. A caller can't play half a script by accident.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(DesktopScript, TheScriptsInTheTreeParse) {
    namespace fs = std::filesystem;
    int found = 0;
    for (const char* dir : {"desktop/scripts", "tests/e2e"}) {
        fs::path folder = fs::path(DOKKLY_SOURCE_DIR) / dir;
        // Iterating a folder that doesn't exist would throw, so an absent one is skipped.
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".dks") continue;
            ++found;
            // Read through `loadScript` and not `parseScript`, because only a script read from a
            // file may use `include`.
            ScriptResult r = loadScript(entry.path().string());
            EXPECT_EQ(r.error, "") << entry.path();
            EXPECT_FALSE(r.commands.empty()) << entry.path();
        }
    }
    // Without this count the test would pass on finding no scripts, for instance with a wrong
    // source folder.
    EXPECT_GE(found, 1);
}

TEST(DesktopScript, TheLimitsThemselvesParse) {
    // The bounds are inclusive: one day for a wait or a drag, 1000000 points and 10000% either
    // side of the origin. Exponent forms such as `-1e6` and `1e4%` are accepted as long as their
    // value is within range.
    ScriptResult r =
        parseScript("wait 86400\ntap 1000000 -10000%\ndrag 0 0 -1e6 1e4% 1 86400\n", "s.dks");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 3u);
    // 8192 is the longest side `--size` accepts, so this is the furthest a percentage can reach:
    // -100 times 8192 is -819200.
    EXPECT_DOUBLE_EQ(r.commands[1].y1.resolve(8192), -819200);
}

// However large or binary the offending text, the message quotes a short, printable excerpt of
// it, and all of the message reaches the terminal (no NUL byte cuts it short).
TEST(DesktopScript, ErrorsQuoteAShortPrintableExcerpt) {
    // Valid UTF-8 letters pass unchanged, but a lone byte such as 9B and the control character
    // encoded as C2 85 are shown in hex. The carriage return that ends the key line is not part of
    // the word, so it isn't quoted. In the report case the script's escaped backslash is one
    // character, which the excerpt doubles again.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(10 << 20, 'w'), "s.dks:1: unknown command '" + std::string(40, 'w') + "...'"},
        {"tap " + std::string(5 << 20, '9') + " 1",
         "s.dks:1: '" + std::string(40, '9') + "...' is not a coordinate"},
        {"key b\0ck\x07\x9b\r"s, "s.dks:1: unknown key 'b\\x00ck\\x07\\x9B' (back or menu)"},
        {"report \"Gr\xC3\xBC\xC3\x9F\\\\\xC2\x85\"",
         "s.dks:1: unknown report 'Gr\xC3\xBC\xC3\x9F\\\\\\xC2\\x85' ("},
    };
    for (const auto& [text, error] : cases) {
        ScriptResult r = parseScript(text, "s.dks");
        // Only the opening is compared. Cutting the message to the expected length also keeps a
        // failure readable, and a message that is too short simply compares unequal.
        EXPECT_EQ(r.error.substr(0, error.size()), error);
        EXPECT_LT(r.error.size(), 1000u);
        EXPECT_EQ(r.error.find('\0'), std::string::npos);
    }
    // The file name is excerpted as well.
    ScriptResult r = parseScript("jump", std::string("a\nb.dks"));
    // The newline in the name comes out as `\x0A`, which keeps the message on a single line.
    EXPECT_EQ(r.error, "a\\x0Ab.dks:1: unknown command 'jump'");
}

TEST(DesktopScript, AFileThatCannotBeReadIsAnError) {
    // `/dev/zero` never ends, so reading has to stop at the size limit instead of waiting for the
    // end of the file.
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/visit.dks", "/nonexistent/visit.dks: cannot read the script file"},
        {"/", "/: cannot read the script file (it is a folder)"},
        {"/dev/zero", "/dev/zero: is not a script file (larger than 64 MB)"},
    };
    for (const auto& [path, error] : cases) EXPECT_EQ(loadScript(path).error, error);
}

TEST(DesktopScript, AnIncludedScriptPlaysWhereItIsIncludedRelativeToItsIncluder) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("dokkly-include-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "parts" / "deeper");
    // The stream is a temporary that closes as the statement ends, so the text is on disk before
    // the next load. Opening it also empties an existing file, which lets `b.dks` be replaced
    // further down.
    auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
    write(dir / "visit.dks", "wait 1\ninclude parts/a.dks\ncapture end\n");
    // `deeper/b.dks` exists only below `parts`, so this include works only if the path is taken
    // from the folder of `a.dks`, not from that of `visit.dks`.
    write(dir / "parts" / "a.dks", "tap 1 2\ninclude deeper/b.dks\ntap 3 4\n");
    write(dir / "parts" / "deeper" / "b.dks", "# only a key\nkey back\n");
    ScriptResult r = loadScript((dir / "visit.dks").string());
    ASSERT_EQ(r.error, "");
    std::vector<CommandKind> kinds;
    for (const Command& c : r.commands) kinds.push_back(c.kind);
    // The included commands stand in the place of the `include` line: the key from `b.dks` falls
    // between the two taps of `a.dks`, and `capture` comes last. No command is left for the
    // `include` itself.
    EXPECT_EQ(kinds, (std::vector<CommandKind>{CommandKind::Wait, CommandKind::Tap, CommandKind::Key,
                                               CommandKind::Tap, CommandKind::Capture}));
    // Index 3 is `tap 3 4`, which shows that the includer carries on after its nested include.
    EXPECT_EQ(r.commands[3].x1.value, 3);

    // A fault in an included file names the including line and the included file's own line;
    // so do a missing file, a wrong count of arguments and a script including itself.
    write(dir / "parts" / "deeper" / "b.dks", "\njump\n");
    const std::string b = (dir / "parts" / "deeper" / "b.dks").string();
    const std::string visit = (dir / "visit.dks").string();
    const std::string a = (dir / "parts" / "a.dks").string();
    EXPECT_EQ(loadScript(visit).error, visit + ":2: in the included script: " + a +
                                           ":2: in the included script: " + b +
                                           ":2: unknown command 'jump'");
    write(dir / "loop.dks", "wait 1\ninclude loop.dks\n");
    // The depth limit is what ends a script that includes itself, since each level would otherwise
    // open the next without end.
    EXPECT_NE(loadScript((dir / "loop.dks").string()).error.find("nest more than 8 deep"),
              std::string::npos);
    const std::pair<const char*, const char*> faults[] = {
        {"include gone.dks", "cannot read the script file"},
        {"include", "include takes 1 argument (a script file), got 0 arguments"},
        {"include a.dks b.dks", "include takes 1 argument (a script file), got 2 arguments"},
    };
    // Text alone reads no file.
    EXPECT_EQ(parseScript("wait 1\ninclude parts/a.dks\n", (dir / "visit.dks").string()).error,
              visit + ":2: include works only in a script read from a file");
    for (const auto& [text, error] : faults) {
        write(dir / "fault.dks", text);
        std::string got = loadScript((dir / "fault.dks").string()).error;
        EXPECT_NE(got.find(error), std::string::npos) << got;
        EXPECT_EQ(got.rfind((dir / "fault.dks").string() + ":1: ", 0), 0u) << got;
    }
    fs::remove_all(dir);
}

// Records each event with the number of frames that ran before it.
class RecordingSink : public InputSink {
public:
    // The sink doesn't advance this itself. Whoever drives the player raises it after each frame,
    // so events delivered in the same call share one number.
    int frame = 0;
    std::vector<std::string> events;

    void touch(int action, double x, double y) override {
        // Indexed by the action: 0 down, 1 move, 2 up, 3 cancel. No range check is made, so the
        // action must be one of these four.
        static const char* names[] = {"down", "move", "up", "cancel"};
        add(std::string(names[action]) + " " + desktop::jsonNumber(x) + " " +
            desktop::jsonNumber(y));
    }
    void key(int code) override { add("key " + std::to_string(code)); }
    void background() override { add("background"); }
    void foreground() override { add("foreground"); }
    void contextLost() override { add("context-lost"); }
    // The arguments are dropped, so a timing test sees only which report arrived and when.
    void report(const std::string& name, const std::vector<ReportArg>&) override {
        add("report " + name);
    }
    void capture(const std::string& name) override { add("capture " + name); }
    void quit() override { add("quit"); }

    // The stamp is a prefix, as in `@6 down 300 80` for a touch delivered after six frames.
    void add(const std::string& e) { events.push_back("@" + std::to_string(frame) + " " + e); }
};

// Plays `script` on a 600 x 800 window to its end; returns the events and the frames run.
std::pair<std::vector<std::string>, int> play(const char* script) {
    ScriptResult r = parseScript(script, "t.dks");
    // A non-fatal check, because the fatal ones return without a value and can't be used in a
    // function that returns one.
    EXPECT_EQ(r.error, "");
    // Expansion needs the window size to turn percentages into points. From here on the player
    // works on plain steps.
    ScriptPlayer player(expandCommands(r.commands, 600, 800));
    RecordingSink sink;
    while (player.beforeFrame(sink)) ++sink.frame;
    // `beforeFrame` delivers what is due and returns true when a frame should run next. The final
    // call can still deliver events while returning false, so these carry the full frame count.
    return {sink.events, sink.frame};
}

TEST(DesktopScriptTiming, WaitLastsRoundedSixtiethsOfASecond) {
    // The frame count is the duration times 60, rounded to nearest: 0.008 s gives 0.48 and so no
    // frame, while 0.0084 s gives 0.504 and so one. Waits in a row add up, 120 + 30 = 150.
    const std::pair<const char*, int> cases[] = {
        {"wait 0", 0},    {"wait 0.008", 0}, {"wait 0.0084", 1},
        {"wait 0.5", 30}, {"wait 1.25", 75}, {"wait 2\nwait 0.5", 150},
    };
    for (auto [script, frames] : cases) EXPECT_EQ(play(script).second, frames) << script;
}

TEST(DesktopScriptTiming, TapIsDownOneFrameUp) {
    auto [events, frames] = play("wait 0.1\ntap 50% 10%\ncapture after");
    // The wait takes 6 frames, and one frame passes between down and up so that the program sees
    // the finger held. `capture` needs no frame of its own and follows the release at once.
    EXPECT_EQ(events,
              (std::vector<std::string>{"@6 down 300 80", "@7 up 300 80", "@7 capture after"}));
    EXPECT_EQ(frames, 7);
}

TEST(DesktopScriptTiming, DragSpacesItsMovesEvenly) {
    {
        // Defaults: 10 moves over 0.5 s = 30 frames, one move every 3 frames.
        auto [events, frames] = play("drag 0 0 100 50");
        // One down, ten moves and one up. The check is fatal because the lines below index into
        // the list.
        ASSERT_EQ(events.size(), 12u);
        EXPECT_EQ(events[0], "@0 down 0 0");
        EXPECT_EQ(events[1], "@3 move 10 5");
        EXPECT_EQ(events[5], "@15 move 50 25");
        EXPECT_EQ(events[10], "@30 move 100 50");
        // The release comes in the same frame as the last move and at the same point, so it adds
        // no time to the drag.
        EXPECT_EQ(events[11], "@30 up 100 50");
        EXPECT_EQ(frames, 30);
    }
    {
        // Too short for its steps: still one frame before each move.
        auto [events, frames] = play("drag 0 0 40 0 4 0");
        EXPECT_EQ(events, (std::vector<std::string>{"@0 down 0 0", "@1 move 10 0", "@2 move 20 0",
                                                    "@3 move 30 0", "@4 move 40 0", "@4 up 40 0"}));
        EXPECT_EQ(frames, 4);
    }
    {
        // 4 moves over 6 frames fall on the rounded quarter points 2, 3, 5, 6.
        auto [events, frames] = play("drag 0 0 40 0 4 0.1");
        // Move i is due at frame 6 * i / 4, which gives 1.5, 3, 4.5 and 6. The halves round up, so
        // the gaps are 2, 1, 2 and 1 frames and the drag still ends on time.
        EXPECT_EQ(events, (std::vector<std::string>{"@0 down 0 0", "@2 move 10 0", "@3 move 20 0",
                                                    "@5 move 30 0", "@6 move 40 0", "@6 up 40 0"}));
        EXPECT_EQ(frames, 6);
    }
}

TEST(DesktopScriptTiming, QuitStopsThePlayer) {
    auto [events, frames] = play("wait 0.05\nkey back\nquit\nwait 10\nkey menu");
    // 0.05 s is 3 frames. The ten-second wait and the menu key after `quit` are never reached, so
    // the count stays at 3.
    EXPECT_EQ(events, (std::vector<std::string>{"@3 key 4", "@3 quit"}));
    EXPECT_EQ(frames, 3);
}

TEST(DesktopScriptTiming, AnEmptyWaitTakesNoFrame) {
    // The steps are built by hand so the player itself meets a zero-frame step, whatever the
    // expansion would have made of `wait 0`.
    std::vector<Step> steps(2);
    steps[0].kind = Step::Kind::Frames;
    steps[0].frames = 0;
    steps[1].kind = Step::Kind::Key;
    steps[1].keyCode = 4;
    ScriptPlayer player(steps);
    RecordingSink sink;
    // A single call must pass over the empty wait, deliver the key and report that no frame is
    // wanted.
    EXPECT_FALSE(player.beforeFrame(sink));
    EXPECT_EQ(sink.events, std::vector<std::string>{"@0 key 4"});
}

// Every monkey event is well formed: touches go down before they move and end, stay inside the
// window, and reports match their native's arguments. The same seed gives the same events.
TEST(DesktopMonkey, EventsAreWellFormedAndRepeat) {
    // The same view is offered for each batch, so two runs can differ only through their seeds.
    ScreenView view;
    view.screen = "Station";
    view.buttons = {{100, 200}, {300, 650}};
    view.things = {{50, 50}, {590, 790}, {300, 400}};
    // Picked up near the right edge: carries toward the far things run off the window.
    view.draggables = {{{580, 100}, {{580, 100}, {600, 20}}, {{{580, 100}, {700, 400}}}}};
    view.dragAnywhere = true;
    view.arrow = Point{300, 500};
    auto run = [&](uint64_t seed) -> std::vector<std::string> {
        Monkey monkey(seed, 5000, 600, 800);
        std::vector<std::string> out;
        // Lives outside the loop because a touch may begin in one batch of steps and end in a
        // later one.
        bool down = false;
        // An empty batch is the monkey's signal that it is finished, so it must not return one
        // earlier.
        for (std::vector<Step> steps = monkey.next(view); !steps.empty();
             steps = monkey.next(view)) {
            for (const Step& s : steps) {
                switch (s.kind) {
                    case Step::Kind::Touch:
                        // An equality of two conditions covers both mistakes: a second down while
                        // the finger is held, and a move, up or cancel without a down before it.
                        EXPECT_EQ(s.action == 0, !down)
                            << "a touch goes down once, then moves and ends";
                        // Down (0) and move (1) leave the finger on the glass, up (2) and cancel
                        // (3) lift it.
                        down = s.action < 2;
                        EXPECT_TRUE(s.x >= 0 && s.x <= 600 && s.y >= 0 && s.y <= 800);
                        out.push_back("touch " + std::to_string(s.action) + " " + jsonNumber(s.x) +
                                      " " + jsonNumber(s.y));
                        break;
                    case Step::Kind::Report: {
                        const ReportShape* shape = findReport(s.name);
                        // The lookup gives null for an unknown name, so that is tested before the
                        // shape is used. Comparing the counts first also keeps the loop below
                        // within both lists.
                        if (!shape || shape->args.size() != s.args.size()) {
                            ADD_FAILURE() << "report " << s.name << " does not match its native";
                            break;
                        }
                        for (size_t i = 0; i < s.args.size(); ++i) {
                            // The shape has one letter for each argument: `i` requires a 32-bit
                            // integer, and another letter requires that the argument is not one.
                            EXPECT_EQ(shape->args[i] == 'i',
                                      std::holds_alternative<int32_t>(s.args[i]));
                        }
                        out.push_back("report " + s.name);
                        break;
                    }
                    case Step::Kind::Frames:
                        EXPECT_GE(s.frames, 1);
                        out.push_back("frames " + std::to_string(s.frames));
                        break;
                    case Step::Kind::Key:
                        EXPECT_TRUE(s.keyCode == 4 || s.keyCode == 82);
                        out.push_back("key " + std::to_string(s.keyCode));
                        break;
                    default:
                        out.push_back("other " + std::to_string(int(s.kind)));
                }
            }
        }
        // The run may not end with a finger still held, since no later step would release it.
        EXPECT_FALSE(down);
        return out;
    };
    std::vector<std::string> a = run(9);
    // A second monkey is built from the same seed, so equal lists mean the events depend on the
    // seed and the view alone.
    EXPECT_EQ(a, run(9));
    EXPECT_NE(a, run(10));
    // Every kind of event shows up in a run of this length.
    for (const char* kind : {"touch 1", "touch 3", "report ", "key 4", "key 82", "other "}) {
        EXPECT_TRUE(std::any_of(a.begin(), a.end(), [&](const std::string& e) {
            // A prefix test, since the entries go on with coordinates or names. `other ` stands
            // for the step kinds without a case of their own above.
            return e.rfind(kind, 0) == 0;
        })) << kind;
    }
}

TEST(DesktopJson, StringsAreAlwaysValidJson) {
    // Valid UTF-8 passes through as it is, while control characters and quotes are escaped. Each
    // byte that can't be part of valid text becomes its own replacement character: two for the cut
    // or overlong sequence, three for the encoded surrogate. The NUL case gives its length
    // explicitly, as the text would otherwise end before the `x`.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\nb\tc\x01", "\"a\\nb\\tc\\u0001\""},
        {"Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", "\"Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80\""},
        {"bad \xFF end", "\"bad \xEF\xBF\xBD end\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(jsonString(in), out);
}

TEST(DesktopJson, ExcerptsArePrintableAndShort) {
    // The limit counts characters of the input, not bytes and not the escaped output. Ten
    // characters fit without dots and an eleventh brings them, also for two-byte letters. The nine
    // characters with tab, newline and delete stay whole although their escaped form is longer
    // than ten. Broken bytes are shown in hex here, not replaced as in JSON strings.
    const std::pair<std::string, std::string> cases[] = {
        {"it's fine", "it's fine"},
        {"0123456789", "0123456789"},
        {"0123456789a", "0123456789..."},
        {"\tnl\ndel\x7f\\", "\\x09nl\\x0Adel\\x7F\\\\"},
        {std::string("\0\x1b", 2), "\\x00\\x1B"},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"c1 \xC2\x9B", "c1 \\xC2\\x9B"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9..."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(excerpt(in, 10), out);
    // Without a given limit the excerpt keeps 40 characters, the length seen in the option and
    // script messages. The dots stand inside the quotes.
    EXPECT_EQ(quotedExcerpt(std::string(100, 'x')), "'" + std::string(40, 'x') + "...'");
}

TEST(DesktopJson, NumbersAreShortAndStable) {
    // The second argument is the highest number of decimals, and trailing zeros are dropped, along
    // with the point if nothing follows it.
    EXPECT_EQ(jsonNumber(1.25, 4), "1.25");
    EXPECT_EQ(jsonNumber(2.0, 4), "2");
    EXPECT_EQ(jsonNumber(1.0 / 60.0, 4), "0.0167");
    // Rounding to four decimals leaves a negative zero, which must not be printed as `-0`.
    EXPECT_EQ(jsonNumber(-0.00001, 4), "0");
    // The expression is not a number: 0.0 / 0.0 already is none, and adding the overflowed
    // infinity doesn't change that. JSON has no way to write such a value, so it becomes `null`.
    EXPECT_EQ(jsonNumber(0.0 / 0.0 * 0.0 + 1e308 * 10, 4), "null");
}

}  // namespace
