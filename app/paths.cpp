/*
 * Works out the game's folders from the --data-dir value, the environment and the place of the
 * running executable. The data and config folders share one explicit choice and part ways only
 * without it, each then using its own XDG variable or a default under the home folder. The folders
 * are only named here, not created.
 */
#include "paths.h"

#include <cstdlib>
#include <unistd.h>

namespace lexidice {

namespace {

std::filesystem::path home() {
    const char* h = std::getenv("HOME");
    return h != nullptr && *h != '\0' ? std::filesystem::path(h)
                                      : std::filesystem::temp_directory_path();
}

std::filesystem::path xdg(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    // The XDG rules ask for absolute paths, so a relative value such as `data` counts as unset.
    if (v != nullptr && *v == '/') {
        return std::filesystem::path(v) / "lexidice";
    }
    return home() / fallback / "lexidice";
}

// The pointer refers into `flag` or the environment, so use it before either changes; null means
// no explicit choice.
const char* explicitDataDir(const std::string& flag) {
    if (!flag.empty()) {
        return flag.c_str();
    }
    const char* env = std::getenv("LEXIDICE_DATA_DIR");
    return env != nullptr && *env != '\0' ? env : nullptr;
}

} // namespace

std::filesystem::path dataFolder(const std::string& flag) {
    if (const char* d = explicitDataDir(flag)) {
        return std::filesystem::absolute(d);
    }
    return xdg("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path configFolder(const std::string& flag) {
    if (const char* d = explicitDataDir(flag)) {
        return std::filesystem::absolute(d);
    }
    return xdg("XDG_CONFIG_HOME", ".config");
}

std::vector<std::filesystem::path> assetRoots(const char* argv0) {
    std::error_code ec;
    // The link names the real binary even when the game was found through PATH, where argv0 may
    // hold no folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(argv0 != nullptr ? argv0 : "lexidice");
    }
    const std::filesystem::path dir = exe.parent_path();
    std::vector<std::filesystem::path> roots;
    // An installed game: <prefix>/bin/lexidice with
    // <prefix>/share/lexidice/{assets,generated-assets}.
    const std::filesystem::path share = dir.parent_path() / "share" / "lexidice";
    // With `ec`, a failed check counts as not installed instead of throwing.
    if (std::filesystem::exists(share / "assets", ec)) {
        roots.push_back(share / "generated-assets");
        roots.push_back(share / "assets");
        return roots;
    }
    roots.push_back(dir / "generated-assets");
    roots.push_back(std::filesystem::path(LEXIDICE_SOURCE_DIR) / "assets");
    return roots;
}

} // namespace lexidice
