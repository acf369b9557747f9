// The board code of a laid field: shown on the pause panel and the end banner, copied to the
// clipboard on request.
#include "dict_version.h"
#include "engine/app.h"
#include "engine/services.h"
#include "match/board_code.h"
#include "match/cmgr.h"

namespace lexidice {

std::optional<std::string> Cmgr::boardCode() const {
    // A resumed game was laid under a seed the saved game does not keep; a client never lays.
    if (isMultiplayer || !loaded || !run.resumedFrom.empty()) {
        return std::nullopt;
    }
    BoardCode b;
    b.seed = run.seed;
    b.size = gs.sz;
    b.faceLetters = faceLettersFor(run.gen.density, gs.sz);
    b.diagonals = gs.dir == kDirDiagonal;
    b.wordset = run.wordset;
    b.dictVersion = kDictionaryVersion;
    return encodeBoardCode(b);
}

void Cmgr::showBoardCode(bool on) {
    const std::optional<std::string> code = on ? boardCode() : std::nullopt;
    setActive("code_cap", code.has_value());
    setActive("code_copy_btn", code.has_value());
    if (code) {
        setText("code_cap", "Board code " + groupedBoardCode(*code));
    }
}

void Cmgr::copyBoardCode() {
    const std::optional<std::string> code = boardCode();
    if (!code) {
        return;
    }
    app().services().setClipboard(*code);
    app().services().showNotice("Board code " + groupedBoardCode(*code) + " copied.", 2.0);
}

} // namespace lexidice
