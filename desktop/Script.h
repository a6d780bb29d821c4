// Script: the timed input of `dokkly --script FILE`, one command a line, '#' starts a comment.
//
//   wait S · tap X Y · down X Y · move X Y · up X Y · drag X1 Y1 X2 Y2 [STEPS] [SECONDS] ·
//   key back|menu · background · foreground · context-lost · report NAME ARG... ·
//   capture NAME · quit · include FILE
//
// `include FILE` plays the commands of another script there, FILE relative to the folder of the
// script that includes it (includes nest up to 8 deep); a fault in it is reported as the
// including line's, with the included file's own line after it.
// Coordinates are points of the whole frame (the program's window, bands included: the game
// area is the game's own business) from the lower-left corner, y upward; "50%" is a fraction of
// the frame's width (x) or height (y), at most 1000000 points or 10000% from the origin; a wait
// or a drag lasts at most a day (86400 s). Text arguments of `report` may be written in double
// quotes ("two words", with \" and \\ inside). A capture NAME is a plain file name: letters,
// digits, '_', '-' and '.', not starting with '.'. Depends on desktop/ReportShapes.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desktop {

// A coordinate as written: points, or a percentage of the window's extent on that axis.
struct Coord {
    double value = 0;
    bool percent = false;
    double resolve(double extent) const { return percent ? value * extent / 100.0 : value; }
};

enum class CommandKind {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    Key,
    Background,
    Foreground,
    ContextLost,
    Report,
    Capture,
    Quit
};

using ReportArg = std::variant<int32_t, std::string>;

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;                 // line number in the file, from 1
    double seconds = 0;           // wait; drag duration
    Coord x1, y1, x2, y2;         // tap/down/move/up use x1, y1
    int steps = 10;               // drag
    int keyCode = 0;              // key: 4 back, 82 menu
    std::string name;             // report name, capture name
    std::vector<ReportArg> args;  // report
};

struct ScriptResult {
    std::vector<Command> commands;
    std::string error;  // "FILE:LINE: what is wrong"; empty when the script is good
};

// Parses a whole script. `fileName` names it in the error. Reads no file: an include is an
// error here.
ScriptResult parseScript(std::string_view text, std::string_view fileName);

// Reads and parses a script file and the scripts it includes; a file that cannot be read (a
// folder, a file over 64 MB) is an error too. Errors quote at most a short, printable excerpt of
// the text they name.
ScriptResult loadScript(const std::string& path);

}  // namespace desktop
