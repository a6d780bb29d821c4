// Script files for the e2e tests: a file's bytes, and a script's text with its includes expanded
// as the program expands them.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of the script at `path` with every `include FILE` line replaced by that file's text
// (FILE relative to the including script's folder), as the program plays it.
inline std::string scriptText(const std::filesystem::path& path, int depth = 0) {
    std::istringstream in(readFile(path));
    std::string out, line;
    while (std::getline(in, line)) {
        if (line.rfind("include ", 0) == 0 && depth < 8) {
            out += scriptText(path.parent_path() / line.substr(8), depth + 1);
        } else {
            out += line + "\n";
        }
    }
    return out;
}

}  // namespace e2e
