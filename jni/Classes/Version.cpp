// The game's version, for logs and the desktop program's --version.
namespace dokkly {
const char* gameVersion() { return "0.1"; }
}  // namespace dokkly
