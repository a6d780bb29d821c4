/*
 * Turns the text of a script into a flat list of commands, or into one error text that names the
 * file and line. Each line is split into tokens, and the first token decides whether parseCommand
 * fills a Command or includeScript reads another file and splices its commands in at that place.
 * Reading a file and parsing its text call each other through includes, with a depth passed along
 * as the bound. The first fault ends the parse and drops the commands gathered so far, so a result
 * never holds both commands and an error.
 */
#include "desktop/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "desktop/Json.h"
#include "desktop/ReportShapes.h"

namespace desktop {
namespace {

// Longest wait or drag: a day. Longer ones would only keep a headless run going for years.
constexpr double kMaxSeconds = 86400;
// Farthest coordinate from the origin: far off any window, and well inside the range of a float
// (and of an int) once a percentage is resolved on the widest frame.
constexpr double kMaxPoints = 1e6;
constexpr double kMaxPercent = 1e4;
// Largest script file read (a device such as /dev/zero would never end).
constexpr size_t kMaxScriptBytes = 64u << 20;
// Longest excerpt of a file name in a message.
constexpr size_t kPathChars = 200;

// The quotes are gone from `text`, so `quoted` keeps the difference: a quoted "include" is not
// taken as the directive, and a quoted "5" is refused where a report wants a whole number.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into tokens; '#' outside quotes ends the line. False (with `error`) for an
// unterminated quote.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The token is pushed even when nothing stands between the quotes, so "" counts as an
            // argument, an empty one.
            Token t{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash; before any other
                // character it stays in the text. So "a\"b" gives a"b, while "a\b" keeps its
                // backslash.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    d = line[i++];
                t.text += d;
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            tokens.push_back(std::move(t));
        } else {
            // A bare word runs to the next blank or '#', or to the end of the line when
            // find_first_of returns npos, the largest size_t. A '#' needs no blank before it:
            // `wait 5#x` gives `wait` and `5`.
            size_t end = std::min(line.find_first_of(" \t\r#", i), line.size());
            tokens.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

// Accepts the text only if all of it is one finite number. The '+' is removed first because
// from_chars takes a minus sign but no plus; comparing `ptr` with the end refuses trailing
// characters such as "5x", and isfinite refuses "inf" and "nan", which from_chars reads as
// numbers.
bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// As parseNumber, the whole text must be used up, but a leading '+' is refused here. Values beyond
// 64 bits fail through `ec`; narrower ranges are left to the callers.
bool parseInt(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The allowed set has no path separator, and the ban on a leading '.' rules out "." and "..", so
// an accepted name cannot lead to another folder.
bool validCaptureName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() > 200) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Parses one command; returns an error text, empty on success.
std::string parseCommand(const std::vector<Token>& tokens, Command& cmd) {
    // Needs at least one token, which parseScriptAt checks before it calls. `cmd` may be left half
    // filled when an error comes back; the caller keeps it only if the text is empty.
    const std::string& word = tokens[0].text;
    size_t argc = tokens.size() - 1;
    auto arg = [&](size_t k) -> const std::string& { return tokens[k + 1].text; };
    auto count = [&](size_t want, const char* what) -> std::string {
        if (argc == want) return {};
        return word + " takes " + what + ", got " + std::to_string(argc) + " argument" +
               (argc == 1 ? "" : "s");
    };
    // Stores the coordinate as written and leaves the percentage to Coord::resolve, since the
    // frame's size is not known here. "50%" becomes value 50 with `percent` set; a lone "%" leaves
    // an empty text, which parseNumber refuses.
    auto coord = [&](size_t k, Coord& out) -> std::string {
        std::string_view text = arg(k);
        out.percent = !text.empty() && text.back() == '%';
        if (out.percent) text.remove_suffix(1);
        if (!parseNumber(text, out.value)) {
            return quotedExcerpt(arg(k)) +
                   " is not a coordinate (points, or a percentage such as 50%)";
        }
        // The limit depends on the unit, so this test must come after `percent` is set: 20000
        // passes as points, but 20000% does not.
        if (std::abs(out.value) > (out.percent ? kMaxPercent : kMaxPoints)) {
            return quotedExcerpt(arg(k)) + " is too far off (a coordinate lies within " +
                   jsonNumber(kMaxPoints) + " points or " + jsonNumber(kMaxPercent) +
                   "% of the origin)";
        }
        return {};
    };
    auto seconds = [&](size_t k, double& out) -> std::string {
        if (!parseNumber(arg(k), out) || out < 0 || out > kMaxSeconds) {
            return quotedExcerpt(arg(k)) + " is not a duration in seconds (a number, 0 to " +
                   jsonNumber(kMaxSeconds) + ")";
        }
        return {};
    };

    std::string e;
    if (word == "wait") {
        cmd.kind = CommandKind::Wait;
        if (!(e = count(1, "1 argument (seconds)")).empty()) return e;
        return seconds(0, cmd.seconds);
    }
    if (word == "tap" || word == "down" || word == "move" || word == "up") {
        cmd.kind = word == "tap"    ? CommandKind::Tap
                   : word == "down" ? CommandKind::Down
                   : word == "move" ? CommandKind::Move
                                    : CommandKind::Up;
        if (!(e = count(2, "2 arguments (X Y)")).empty()) return e;
        if (!(e = coord(0, cmd.x1)).empty()) return e;
        return coord(1, cmd.y1);
    }
    if (word == "drag") {
        cmd.kind = CommandKind::Drag;
        if (argc < 4 || argc > 6) {
            return "drag takes 4 to 6 arguments (X1 Y1 X2 Y2 [STEPS] [SECONDS]), got " +
                   std::to_string(argc);
        }
        // The chain stops at the first coordinate that fails, so `e` holds the error of the
        // leftmost bad one.
        if (!(e = coord(0, cmd.x1)).empty() || !(e = coord(1, cmd.y1)).empty() ||
            !(e = coord(2, cmd.x2)).empty() || !(e = coord(3, cmd.y2)).empty()) {
            return e;
        }
        // Optional arguments go by position, so SECONDS can be given only after STEPS. With
        // neither, the drag keeps Command's 10 steps and lasts half a second.
        cmd.seconds = 0.5;
        if (argc >= 5) {
            int64_t steps = 0;
            if (!parseInt(arg(4), steps) || steps < 1 || steps > 10000) {
                return quotedExcerpt(arg(4)) +
                       " is not a number of steps (a whole number, 1 to 10000)";
            }
            cmd.steps = static_cast<int>(steps);
        }
        if (argc == 6) return seconds(5, cmd.seconds);
        return {};
    }
    if (word == "key") {
        cmd.kind = CommandKind::Key;
        if (!(e = count(1, "1 argument (back or menu)")).empty()) return e;
        if (arg(0) == "back") {
            cmd.keyCode = 4;
        } else if (arg(0) == "menu") {
            cmd.keyCode = 82;
        } else {
            return "unknown key " + quotedExcerpt(arg(0)) + " (back or menu)";
        }
        return {};
    }
    if (word == "background" || word == "foreground" || word == "context-lost" || word == "quit") {
        cmd.kind = word == "background"   ? CommandKind::Background
                   : word == "foreground" ? CommandKind::Foreground
                   : word == "quit"       ? CommandKind::Quit
                                          : CommandKind::ContextLost;
        return count(0, "no arguments");
    }
    if (word == "capture") {
        cmd.kind = CommandKind::Capture;
        if (!(e = count(1, "1 argument (a name)")).empty()) return e;
        if (!validCaptureName(arg(0))) {
            return quotedExcerpt(arg(0)) +
                   " is not a capture name (letters, digits, '_', '-', '.'; not starting with "
                   "'.')";
        }
        cmd.name = arg(0);
        return {};
    }
    if (word == "report") {
        cmd.kind = CommandKind::Report;
        if (argc < 1) return "report takes a NAME and its arguments";
        cmd.name = arg(0);
        const ReportShape* shape = findReport(cmd.name);
        if (!shape) return "unknown report " + quotedExcerpt(cmd.name) + " (" + reportNames() + ")";
        // The report's name is itself the first argument, so argc - 1 values are left for the
        // shape. The subtraction cannot wrap, as argc is at least 1 here.
        if (argc - 1 != shape->args.size()) {
            return "report " + cmd.name + " takes " + describeReportArgs(*shape) + ", got " +
                   std::to_string(argc - 1) + " argument" + (argc - 1 == 1 ? "" : "s");
        }
        for (size_t k = 0; k < shape->args.size(); ++k) {
            // Value k of the report is arg(k + 1), which is tokens[k + 2], after the command word
            // and the name. An 'i' in the shape asks for a whole number; any other letter takes
            // the text as it stands, quoted or not. Parsing into 64 bits first lets 2147483648 be
            // seen as out of range before the cast to int32_t.
            if (shape->args[k] == 'i') {
                int64_t v = 0;
                if (tokens[k + 2].quoted || !parseInt(arg(k + 1), v) || v < INT32_MIN ||
                    v > INT32_MAX) {
                    return "report " + cmd.name + ": " + quotedExcerpt(arg(k + 1)) +
                           " is not a whole number";
                }
                cmd.args.emplace_back(static_cast<int32_t>(v));
            } else {
                cmd.args.emplace_back(arg(k + 1));
            }
        }
        return {};
    }
    return "unknown command " + quotedExcerpt(word);
}

}  // namespace

namespace {

// Declared ahead because the three functions form a ring: includeScript calls loadScriptAt, which
// calls parseScriptAt, which calls includeScript again.
ScriptResult loadScriptAt(const std::string& path, int depth);

// Includes nest at most this deep (a script that includes itself ends here).
constexpr int kMaxIncludeDepth = 8;

// The commands of `include PATH`, PATH relative to the folder of the including `fileName`,
// appended to `commands`; the error otherwise.
std::string includeScript(const std::vector<Token>& tokens, std::string_view fileName, int depth,
                          std::vector<Command>& commands) {
    if (tokens.size() != 2) {
        return "include takes 1 argument (a script file), got " +
               std::to_string(tokens.size() - 1) + " arguments";
    }
    // The script given to loadScript has depth 0 and each include adds one, so a script at depth 8
    // can still be read but may not include another. This is what ends a ring of includes.
    if (depth >= kMaxIncludeDepth) {
        return "includes nest more than " + std::to_string(kMaxIncludeDepth) +
               " deep (does a script include itself?)";
    }
    namespace fs = std::filesystem;
    // PATH is joined to the including script's folder, not to the working directory:
    // `../lib/a.txt` in `demo/main.txt` becomes `lib/a.txt`. An absolute PATH replaces the folder
    // altogether. The normalising works on the text alone and does not look at the disk.
    fs::path path = fs::path(std::string(fileName)).parent_path() / tokens[1].text;
    ScriptResult included = loadScriptAt(path.lexically_normal().string(), depth + 1);
    // The included error already carries its own file and line, and parseScriptAt puts the
    // including line in front, so nested faults read from the outermost script inward.
    if (!included.error.empty()) return "in the included script: " + included.error;
    // The commands go in at the place of the include, so play order is text order. Each keeps the
    // line number of its own file.
    commands.insert(commands.end(), std::make_move_iterator(included.commands.begin()),
                    std::make_move_iterator(included.commands.end()));
    return {};
}

// `depth` counts the includes around this text; a negative depth is text that is not a file's,
// where an include is refused.
ScriptResult parseScriptAt(std::string_view text, std::string_view fileName, int depth) {
    ScriptResult result;
    int lineNumber = 0;
    size_t start = 0;
    // The test is <= so that an empty text still passes through once, as one blank line. The loop
    // ends at the break below, when a line reaches the end of the text.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        std::vector<Token> tokens;
        std::string error;
        if (!tokenize(line, tokens, error)) {
            // falls through to the error below
        } else if (!tokens.empty() && !tokens[0].quoted && tokens[0].text == "include") {
            error = depth < 0 ? "include works only in a script read from a file"
                              : includeScript(tokens, fileName, depth, result.commands);
        } else if (!tokens.empty()) {
            Command cmd;
            cmd.line = lineNumber;
            error = parseCommand(tokens, cmd);
            if (error.empty()) result.commands.push_back(std::move(cmd));
        }
        if (!error.empty()) {
            // Commands before the fault are dropped, so a broken script is not played in part.
            result.commands.clear();
            result.error =
                excerpt(fileName, kPathChars) + ":" + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return result;
}

ScriptResult loadScriptAt(const std::string& path, int depth) {
    auto failure = [&](const std::string& what) {
        ScriptResult r;
        r.error = excerpt(path, kPathChars) + ": " + what;
        return r;
    };
    std::error_code ec;
    // Opening a folder as a stream can succeed on some platforms and fail only on reading, so it
    // is tested first, with a message of its own. The error_code overload does not throw; a
    // missing path counts as no folder and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        return failure("cannot read the script file (it is a folder)");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("cannot read the script file");
    std::string content;
    char buffer[1 << 16];
    // The last block is usually short: read() then reports failure but gcount() still tells how
    // many bytes came. A file of 100000 bytes gives 65536, then 34464, then 0, which ends the
    // loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<size_t>(in.gcount()));
        // Checked after each block and not from the file's size, so an endless source is stopped
        // within one block of the limit.
        if (content.size() > kMaxScriptBytes) {
            return failure("is not a script file (larger than " +
                           std::to_string(kMaxScriptBytes >> 20) + " MB)");
        }
    }
    if (in.bad()) return failure("cannot read the script file");
    return parseScriptAt(content, path, depth);
}

}  // namespace

ScriptResult parseScript(std::string_view text, std::string_view fileName) {
    return parseScriptAt(text, fileName, -1);
}

ScriptResult loadScript(const std::string& path) {
    return loadScriptAt(path, 0);
}

}  // namespace desktop
