/*
 * Compares the resource's bytes with the copy in the data folder, rewrites the copy when they
 * differ, and falls back to the resource's own file when the write fails. The result carries both
 * the path to open and the write error. The notice flag is held by the App, so it outlasts a
 * single match.
 */
#include "match/dictionary_install.h"

#include "engine/app.h"
#include "engine/atomic_file.h"
#include "engine/regular_file.h"
#include "engine/resources.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace lexidice {

namespace {

/// The App's memory of notices already shown this run.
struct DictionaryNotices {
    bool inPlaceShown = false;
};

bool sameBytes(const std::filesystem::path& copy, const std::vector<std::uint8_t>& bytes) {
    // A copy that is missing or cannot be read counts as different, so the caller writes it again.
    const engine::RegularFileRead read = engine::readRegularFile(copy, bytes.size());
    return read.ok() && std::ranges::equal(read.bytes, bytes);
}

} // namespace

std::optional<DictionaryInstall> installDictionary(engine::App& app, std::string_view stem,
                                                   const std::filesystem::path& copyName) {
    const auto bytes = app.resources().bytes(stem);
    if (!bytes) {
        return std::nullopt;
    }
    DictionaryInstall out;
    out.file = app.dataDir() / copyName;
    if (sameBytes(out.file, *bytes)) {
        return out;
    }
    out.why = engine::writeFileAtomically(out.file, *bytes);
    if (out.why.empty()) {
        app.log().info("Installed " + out.file.string());
        return out;
    }
    // The error text stays set from here on, so usable() now depends on inPlace alone.
    const auto resource = app.resources().findFile(stem, ".bytes");
    if (!resource) {
        return out; // nothing to read in place: the caller shows why
    }
    app.log().warning("Dictionary: " + out.why + "; reading " + resource->string() + " in place");
    out.file = *resource;
    out.inPlace = true;
    return out;
}

bool firstInPlaceNotice(engine::App& app) {
    auto* notices = app.provided<DictionaryNotices>();
    if (notices == nullptr) {
        auto made = std::make_shared<DictionaryNotices>();
        notices = made.get();
        app.provide(std::move(made));
    }
    // The exchange yields the old flag, false only on the first call.
    return !std::exchange(notices->inPlaceShown, true);
}

} // namespace lexidice
