// The `dokkly` program: parses the command line and the script, then runs the game. A malformed
// option or script line, or a content root with nothing in it, stops it before it starts, naming
// what is wrong (exit status 2).
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Program.h"
#include "desktop/Script.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::OptionsResult parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dokkly: %s\n%s", parsed.error.c_str(), desktop::usageText());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::usageText(), stdout);
        return 0;
    }
    if (std::string fault = desktop::checkContentRoot(parsed.options); !fault.empty()) {
        std::fprintf(stderr, "dokkly: %s: nothing can be played\n", fault.c_str());
        return 2;
    }
    std::vector<desktop::Command> script;
    if (!parsed.options.scriptFile.empty()) {
        desktop::ScriptResult loaded = desktop::loadScript(parsed.options.scriptFile);
        if (!loaded.error.empty()) {
            std::fprintf(stderr, "dokkly: script %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.commands);
    }
    return desktop::runProgram(parsed.options, script);
}
