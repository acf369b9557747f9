// LineChoice: a scroll view whose content is the lines of one text, not controls of its own,
// made a keyboard stop by its owner. The keyboard focus reaches it while it has lines, moves the
// chosen line with the up and down arrows (Page Up and Page Down: by a page) and presses it with
// tap or confirm; what a line is and what pressing it does is the owner's, which fills the calls
// when it sets the list up.
#pragma once

#include "engine/component.h"
#include "ui_rect.h"

#include <functional>
#include <optional>

namespace engine {

class LineChoice : public ComponentOf<LineChoice> {
public:
    static constexpr const char* kTypeName = "LineChoice";

    /// Whether a line can be chosen now.
    std::function<bool()> hasLines;
    /// Moves the chosen line by `by` (positive: down the list), bringing it into view.
    std::function<void(int by)> move;
    /// Lines Page Up and Page Down move the chosen line by; none: one.
    std::function<int()> perPage;
    /// Tap or confirm on the list.
    std::function<void()> press;
    /// The chosen line on the screen, for the focus outline; none: the outline is the list's.
    std::function<std::optional<UiRect>()> chosenRect;

    bool choosable() const { return hasLines && hasLines(); }
};

} // namespace engine
