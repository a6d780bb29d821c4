// Content lookup under the content root; see FileUtils.h.
#include "engine/res/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {

namespace fs = std::filesystem;

// Maps content names to paths under one root and reads whole files from them. getFileData gets its
// path from fullPathForFilename, which vets the name with isSafeName before it touches the disk,
// then tries the resource directory and the root in that order. The root is settled once, by
// setContentRoot or by the first lookup that needs it, and later lookups share it.
FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setContentRoot(const std::string& root) {
    root_ = root;
    // Settles the root even when it is empty, so ensureRoot will not replace it from the
    // environment.
    rootSet_ = true;
}

void FileUtils::ensureRoot() const {
    if (rootSet_) return;
    rootSet_ = true;
    if (const char* env = std::getenv("DOKKLY_RESOURCES")) root_ = env;
}

const std::string& FileUtils::getContentRoot() const {
    ensureRoot();
    return root_;
}

bool FileUtils::isSafeName(const std::string& name) {
    // A NUL inside the name would cut the path short where it is passed on as a C string, so the
    // file opened would not be the name checked.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Backslashes are not separators here, but refuse "..\" all the same.
    if (name.find("..\\") != std::string::npos) return false;
    // Compares whole parts: "a..b" passes, while "a/../b" is refused even though it would stay
    // inside the root.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        logOnce("file-empty", "file: asked for a file without a name");
        return {};
    }
    if (!isSafeName(name)) {
        logOnce("file-refused:" + name, "file: refused name outside the content root: \"%s\"",
                name.c_str());
        return {};
    }
    ensureRoot();
    fs::path root = root_.empty() ? fs::path(".") : fs::path(root_);
    // With an error code, is_regular_file reports a failure as false instead of throwing, and the
    // lookup moves on.
    std::error_code ec;
    if (!resourceDirectory_.empty()) {
        fs::path inRes = root / resourceDirectory_ / name;
        if (fs::is_regular_file(inRes, ec)) return inRes.string();
    }
    fs::path atRoot = root / name;
    if (fs::is_regular_file(atRoot, ec)) return atRoot.string();
    return {};
}

bool FileUtils::getFileData(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logOnce("file-unreadable:" + path, "file: cannot read %s", path.c_str());
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        logOnce("file-unreadable:" + path, "file: cannot read %s", path.c_str());
        return false;
    }
    out.resize(size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        logOnce("file-unreadable:" + path, "file: cannot read %s", path.c_str());
        return false;
    }
    // An empty file also ends here, with `out` empty, so only the return value tells it from a
    // failure.
    return true;
}

}  // namespace eng
