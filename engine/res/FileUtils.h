// FileUtils: finds content files by the names the game uses.
//
// Files live under one content root. A name is looked up first in the resource directory
// ("Cross") under the root and then at the root itself. Names must stay inside the root: an
// absolute name, or one with a ".." part, is refused with a log line and never opened.
//
// The root comes from the environment variable DOKKLY_RESOURCES on first use, unless the
// program sets it. Depends on engine/base/Log.h and the C++ file system library. Engine thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& shared();

    // The directory the content lives in. An empty root means the current directory.
    void setContentRoot(const std::string& root);
    const std::string& getContentRoot() const;
    // The directory under the root searched first ("Cross" by default).
    void setResourceDirectory(const std::string& name) { resourceDirectory_ = name; }
    const std::string& getResourceDirectory() const { return resourceDirectory_; }

    // True when `name` is relative and has no "..": it cannot leave the content root.
    static bool isSafeName(const std::string& name);

    // The full path of the file `name`, looked up in the resource directory and then at the
    // root; empty when there is no such file (silently: callers log what they were loading) or
    // when the name is refused (logged once per name).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // Reads the whole file `name` into `out`. Returns false, leaving `out` empty, when the file
    // is missing, refused or unreadable (the latter two logged).
    bool getFileData(const std::string& name, std::vector<uint8_t>& out) const;

private:
    FileUtils() = default;
    void ensureRoot() const;

    mutable bool rootSet_ = false;
    mutable std::string root_;
    std::string resourceDirectory_ = "Cross";
};

}  // namespace eng
