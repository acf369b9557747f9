// KeyFocus:
// [SECTION] The stops: what Tab walks, in reading order
// [SECTION] Actions
// [SECTION] What a focused control does with them
#include "key_focus.h"

#include "canvas.h"
#include "dialog.h"
#include "dropdown.h"
#include "engine/app.h"
#include "input_field.h"
#include "line_choice.h"
#include "rect_transform.h"
#include "scroll_rect.h"
#include "selectable.h"
#include "slider.h"
#include "ui_lookup.h"
#include "ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The lock ends with this function, so the raw pointer is for immediate use; what must last is
// kept as a WeakObject. A hidden object gives null here although its weak pointer still locks.
GameObject* alive(const WeakObject& weak) {
    auto o = weak.lock();
    return o && !o->destroyed() && o->activeInHierarchy() ? o.get() : nullptr;
}

/// The rectangle a stop shows on the screen: a scroll view's is its viewport's.
std::optional<UiRect> screenRectOf(const GameObject& o) {
    const RectTransform* r = o.getComponent<RectTransform>();
    if (const auto* scroll = liveComponent<ScrollRect>(o)) {
        // A scroll view without a viewport has no rectangle, even if its own object has a
        // RectTransform.
        r = scroll->viewport();
    }
    if (r == nullptr) {
        return std::nullopt;
    }
    return r->screenRect();
}

/// Rows from the top of the screen, each row from the left: a control joins the row of the
/// highest one not placed yet when its centre lies within that one's height.
void sortReadingOrder(std::vector<GameObject*>& objects) {
    struct Placed {
        GameObject* object;
        UiRect rect;
    };
    std::vector<Placed> left;
    for (GameObject* o : objects) {
        left.push_back({o, screenRectOf(*o).value_or(UiRect{})});
    }
    // Screen y grows upward, so the highest top edge comes first.
    std::stable_sort(left.begin(), left.end(), [](const Placed& a, const Placed& b) {
        return a.rect.max().y > b.rect.max().y;
    });
    objects.clear();
    while (!left.empty()) {
        // Copied, because the partition moves the elements. With a row head spanning y 100 to 140,
        // a control centred at 110 joins its row and one centred at 95 waits for a later row. The
        // head's own centre lies within its height, so each pass removes at least one element and
        // the loop ends.
        const UiRect top = left.front().rect;
        auto rowEnd = std::stable_partition(left.begin(), left.end(), [&top](const Placed& p) {
            const float y = p.rect.center().y;
            return y >= top.min.y && y <= top.max().y;
        });
        std::stable_sort(left.begin(), rowEnd, [](const Placed& a, const Placed& b) {
            return a.rect.min.x < b.rect.min.x;
        });
        for (auto it = left.begin(); it != rowEnd; ++it) {
            objects.push_back(it->object);
        }
        left.erase(left.begin(), rowEnd);
    }
}

// One live Selectable that is not interactable rules the whole object out, even beside others that
// are. Scroll views pass without this test, and a control without a live Selectable passes as
// well.
bool interactable(const GameObject& o) {
    if (liveComponent<ScrollRect>(o) != nullptr) {
        return true;
    }
    bool any = false;
    for (const Selectable* s : o.getComponents<Selectable>()) {
        if (live(&s->selectableComponent())) {
            if (!s->isInteractable()) {
                return false;
            }
            any = true;
        }
    }
    return any || isControl(o);
}

/// The controls and scroll views below `o` in tree order, each with the dialog it lies in; the
/// controls inside a scroll view are its items, not stops of their own.
struct Walk {
    struct Stop {
        GameObject* object;
        GameObject* dialog;
    };
    std::vector<Stop> stops;
    std::vector<GameObject*> dialogs;

    void visit(GameObject& o, GameObject* dialog) {
        if (o.destroyed() || !o.activeInHierarchy()) {
            return;
        }
        // `dialog` is this call's own copy, so the change reaches the subtree but not the
        // siblings. A nested dialog is listed after the one around it, which lets stops() meet the
        // inner one first when it walks backwards.
        if (liveComponent<Dialog>(o) != nullptr) {
            dialog = &o;
            dialogs.push_back(&o);
        }
        if (liveComponent<ScrollRect>(o) != nullptr) {
            stops.push_back({&o, dialog});
            return;
        }
        if (isControl(o)) {
            stops.push_back({&o, dialog});
        }
        for (Transform* child : o.transform().children()) {
            visit(child->gameObject(), dialog);
        }
    }
};

// Goes on below a control it has collected, and into nested scroll views, so controls inside other
// controls are listed too.
void collectControls(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) {
        return;
    }
    if (isControl(o) && interactable(o)) {
        out.push_back(&o);
    }
    for (Transform* child : o.transform().children()) {
        collectControls(child->gameObject(), out);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] The stops

bool KeyFocus::reachable(GameObject& o) const {
    // checkReachable answers with a reason, and an empty one means nothing stands in the way.
    if (!ui_.checkReachable(o).empty() || !interactable(o)) {
        return false;
    }
    const auto rect = screenRectOf(o);
    if (!rect || rect->size.x <= 0.0f || rect->size.y <= 0.0f) {
        return false;
    }
    // A scroll view is a stop only if the keys can do something there: scroll it, move among its
    // items or choose one of its lines.
    if (auto* scroll = liveComponent<ScrollRect>(o);
        scroll != nullptr && !scroll->canScroll() && items(*scroll).empty()) {
        const auto* lines = liveComponent<LineChoice>(o);
        if (lines == nullptr || !lines->choosable()) {
            return false; // nothing to scroll, nothing to choose
        }
    }
    // Where the pointer would press it: on the screen, and not under another element.
    const glm::vec2 centre = rect->center();
    const Input& in = app_.input();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(in.screenWidth()) ||
        centre.y > static_cast<float>(in.screenHeight())) {
        return false;
    }
    const UiSystem::Hit h = ui_.hit(centre);
    // A hit on something inside the control, such as a button's label, counts as the control. A
    // centre where nothing takes the pointer passes too.
    return h.object == nullptr || isWithin(*h.object, o);
}

// Walks the canvases, keeps what is reachable, narrows that to a dialog if one claims the keys,
// and sorts the rest for reading. It also sets inDialog_, which keepOnStops reads straight
// afterwards.
std::vector<GameObject*> KeyFocus::stops() const {
    // The rectangles and the hit test below depend on positions, so the layout is brought up to
    // date first.
    ui_.layout();
    Walk walk;
    for (Canvas* canvas : ui_.canvases()) {
        walk.visit(canvas->gameObject(), nullptr);
    }
    std::vector<GameObject*> all;
    std::vector<GameObject*> out;
    for (const Walk::Stop& s : walk.stops) {
        if (reachable(*s.object)) {
            all.push_back(s.object);
        }
    }
    // The topmost shown dialog that offers a control keeps the keys; one that offers none (a
    // notice) leaves them to the screen.
    inDialog_ = false;
    // Goes from the dialog visited last to the first and ends at the first one that yields a stop.
    // Those turned away from the viewer are passed over.
    for (auto d = walk.dialogs.rbegin(); d != walk.dialogs.rend() && out.empty(); ++d) {
        const auto* rect = (*d)->getComponent<RectTransform>();
        if (rect != nullptr && !rect->facesViewer()) {
            continue;
        }
        for (const Walk::Stop& s : walk.stops) {
            // Stops in a nested dialog count for the outer one as well, so an outer dialog can
            // claim the keys through a control that lies in an inner one.
            if (s.dialog != nullptr && isWithin(*s.dialog, **d) &&
                std::find(all.begin(), all.end(), s.object) != all.end()) {
                out.push_back(s.object);
            }
        }
        inDialog_ = !out.empty();
    }
    if (out.empty()) {
        out = std::move(all);
    }
    sortReadingOrder(out);
    return out;
}

// Items scrolled out of view are included, so that moveItem can reach them and bring them into
// sight.
std::vector<GameObject*> KeyFocus::items(const ScrollRect& scroll) const {
    std::vector<GameObject*> out;
    if (RectTransform* content = scroll.content()) {
        collectControls(content->gameObject(), out);
    }
    sortReadingOrder(out);
    return out;
}

GameObject* KeyFocus::current() const {
    return alive(current_);
}

GameObject* KeyFocus::currentItem() const {
    // An item means something only inside the focused scroll view, so it is dropped from view as
    // soon as that one is hidden or gone.
    return current() != nullptr ? alive(item_) : nullptr;
}

// Tries the chosen line first, then the focused item, then the control itself. When chosenRect
// yields nothing, the later ones still get their turn.
std::optional<UiRect> KeyFocus::outline() const {
    std::optional<UiRect> rect;
    if (const auto* lines = current() != nullptr ? liveComponent<LineChoice>(*current()) : nullptr;
        lines != nullptr && lines->choosable() && lines->chosenRect) {
        rect = lines->chosenRect();
    }
    GameObject* o = currentItem();
    if (o == nullptr) {
        o = current();
    }
    if (!rect && o != nullptr) {
        rect = screenRectOf(*o);
    }
    if (!rect) {
        return std::nullopt;
    }
    // The corner moves out by one pad and the size grows by two, which leaves the same margin on
    // each side: with a pad of 2, a width of 100 becomes 104.
    return UiRect{rect->min - glm::vec2(kOutlinePad), rect->size + glm::vec2(2.0f * kOutlinePad)};
}

// ---------------------------------------------------------------------------------------
// [SECTION] Actions

void KeyFocus::handleActions() {
    Input& in = app_.input();
    // Tests the weak pointer rather than current(): an object that was merely hidden still locks,
    // and keepOnStops must run for it to move or clear the focus.
    if (current_.lock() != nullptr) {
        keepOnStops();
    }
    if (in.actions().empty()) {
        return;
    }
    for (const ActionEvent& a : in.takeActions()) {
        if (!take(a)) {
            // takeActions removes the events from the input, so those not used here are put back
            // for whoever reads the actions next.
            in.addAction(a);
        }
    }
}

void KeyFocus::keepOnStops() {
    GameObject* o = current();
    // Must come before inDialog_ is read below, because stops() sets it.
    const std::vector<GameObject*> now = stops();
    const auto has = [&now](GameObject* x) {
        return x != nullptr && std::find(now.begin(), now.end(), x) != now.end();
    };
    if (has(o)) {
        return;
    }
    // A dialog that closed gives the focus back where it was; one that opened takes it in.
    if (GameObject* before = alive(beforeDialog_); has(before)) {
        beforeDialog_.reset();
        focusOn(before);
        return;
    }
    if (inDialog_ && !now.empty()) {
        // If the old control is already hidden or gone there is nothing to remember, and an
        // earlier beforeDialog_ stays.
        if (o != nullptr) {
            beforeDialog_ = o->weak();
        }
        focusOn(now.front());
        return;
    }
    // Hidden or gone: the next Tab starts again.
    current_.reset();
    item_.reset();
}

// Returns true when the action was used up here; handleActions puts the others back.
bool KeyFocus::take(const ActionEvent& a) {
    // Handled before the test for taken keys, so the focus can step out of a field that is being
    // edited.
    if (a.action == Action::FocusNext || a.action == Action::FocusPrevious) {
        step(a.action == Action::FocusNext ? 1 : -1);
        return true;
    }
    GameObject* o = current();
    // An input field being edited had this frame's keys.
    if (o == nullptr || ui_.keysTakenThisFrame()) {
        return false;
    }
    switch (a.action) {
    case Action::Tap:
    case Action::Confirm:
        return press(*o);
    case Action::FocusMove:
        if (move(*o, a.direction)) {
            return true;
        }
        // An arrow the control has no use for ends the keyboard focus and goes back to the screen.
        // release keeps last_, so the next Tab carries on from this control.
        release();
        return false;
    case Action::Turn:
        release();
        return false;
    case Action::ScrollPage:
        return page(*o, a.direction);
    case Action::Back:
        // Back is used up only to close an open list; otherwise it stays available to the screen.
        if (auto* d = liveComponent<Dropdown>(*o); d != nullptr && d->isOpen()) {
            d->hide();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void KeyFocus::step(int by) {
    const std::vector<GameObject*> order = stops();
    if (order.empty()) {
        release();
        return;
    }
    // After a release the walk resumes from last_. If that one is hidden, gone or no longer a
    // stop, a forward step starts at the first stop and a backward step at the last.
    GameObject* from = current() != nullptr ? current() : alive(last_);
    const auto at = std::find(order.begin(), order.end(), from);
    const auto n = static_cast<int>(order.size());
    int next = by > 0 ? 0 : n - 1;
    if (at != order.end()) {
        // C++ keeps the sign of the dividend in %, hence the added n: with 3 stops, going back
        // from index 0 gives (-1 + 3) % 3 = 2.
        next = ((static_cast<int>(at - order.begin()) + by) % n + n) % n;
    }
    focusOn(order[static_cast<size_t>(next)]);
}

void KeyFocus::focusOn(GameObject* o) {
    GameObject* before = current();
    // Focusing the same control again changes nothing, which also preserves the item chosen in a
    // scroll view.
    if (before == o) {
        return;
    }
    if (before != nullptr) {
        if (auto* d = liveComponent<Dropdown>(*before)) {
            d->hide();
        }
    }
    current_ = o != nullptr ? o->weak() : WeakObject();
    last_ = current_;
    if (o == nullptr) {
        beforeDialog_.reset();
    }
    item_.reset();
    // Typing goes into a field that has the focus; leaving it ends its edit.
    auto* field = o != nullptr ? liveComponent<InputField>(*o) : nullptr;
    // A read-only or disabled field can be the current stop, but it is not handed the typing
    // focus.
    ui_.setFocus(field != nullptr && field->isInteractable() && !field->readOnly ? field : nullptr);
    if (auto* scroll = o != nullptr ? liveComponent<ScrollRect>(*o) : nullptr) {
        // The first item in view, else the first one.
        const std::vector<GameObject*> list = items(*scroll);
        const RectTransform* view = scroll->viewport();
        for (GameObject* item : list) {
            const auto r = screenRectOf(*item);
            if (view != nullptr && r && view->screenRect().contains(r->center())) {
                item_ = item->weak();
                break;
            }
        }
        // item_ was reset above, so it is alive here only if the loop found an item whose centre
        // lies in the viewport.
        if (!alive(item_) && !list.empty()) {
            item_ = list.front()->weak();
        }
    }
}

// Keeps last_ as the place to resume from, whereas focusOn(nullptr) replaces it with an empty one.
void KeyFocus::release() {
    if (current() != nullptr) {
        last_ = current_;
    }
    current_.reset();
    item_.reset();
    beforeDialog_.reset();
}

// ---------------------------------------------------------------------------------------
// [SECTION] What a focused control does

bool KeyFocus::press(GameObject& o) {
    // Asked before the plain scroll view, since a LineChoice sits on the same object and its lines
    // take precedence over items. This function returns true on every path: a press on a focused
    // control is used up even when it has no effect.
    if (auto* lines = liveComponent<LineChoice>(o); lines != nullptr && lines->choosable()) {
        if (lines->press) {
            lines->press();
        }
        return true;
    }
    if (liveComponent<ScrollRect>(o) != nullptr) {
        if (GameObject* item = currentItem()) {
            // click answers with the reason it failed, or an empty string on success.
            if (const std::string why = ui_.click(*item); !why.empty()) {
                app_.log().warningf("keyboard: {}", why);
            }
        }
        return true;
    }
    if (auto* field = liveComponent<InputField>(o)) {
        if (field->isInteractable() && !field->readOnly) {
            ui_.setFocus(field);
        }
        return true;
    }
    if (auto* d = liveComponent<Dropdown>(o)) {
        d->press();
        return true;
    }
    if (const std::string why = ui_.click(o); !why.empty()) {
        app_.log().warningf("keyboard: {}", why);
    }
    return true;
}

// Returns false when the direction means nothing to the control, which makes take release the
// focus.
bool KeyFocus::move(GameObject& o, Direction d) {
    // Right and up count as +1 here, the way a slider's value grows. Scroll views use `forward`
    // below, where down is positive instead.
    const int sign = d == Direction::Left || d == Direction::Down ? -1 : 1;
    const bool along = d == Direction::Left || d == Direction::Right;
    if (auto* s = liveComponent<Slider>(o)) {
        const bool vertical = s->direction == SliderDirection::BottomToTop ||
                              s->direction == SliderDirection::TopToBottom;
        // Equal flags mean the arrow runs across the slider: left or right on a vertical one, up
        // or down on a horizontal one.
        if (along == vertical) {
            return false;
        }
        const bool reversed = s->direction == SliderDirection::RightToLeft ||
                              s->direction == SliderDirection::TopToBottom;
        const float unit = s->wholeNumbers() ? 1.0f : (s->maxValue() - s->minValue()) * kLine;
        // A reversed slider flips the sign so that the handle follows the arrow: Left on a
        // RightToLeft slider turns -1 into +1 and raises the value.
        s->setValue(s->value() + static_cast<float>(reversed ? -sign : sign) * unit);
        return true;
    }
    if (auto* dd = liveComponent<Dropdown>(o)) {
        // Down the open list is on to the next option.
        if (!along && !dd->isOpen()) {
            return false;
        }
        // Down has sign -1, so it is negated to give +1, the next index; left and right keep their
        // sign and work on a closed list too.
        const int by = along ? sign : -sign;
        dd->setValue(std::clamp(dd->value() + by, 0, static_cast<int>(dd->options().size()) - 1));
        return true;
    }
    auto* scroll = liveComponent<ScrollRect>(o);
    if (scroll == nullptr) {
        return false;
    }
    const int forward = d == Direction::Right || d == Direction::Down ? 1 : -1;
    if (auto* lines = liveComponent<LineChoice>(o); lines != nullptr && lines->choosable()) {
        // The lines run down the list: left and right are the screen's own.
        if (along || !lines->move) {
            return false;
        }
        lines->move(forward);
        return true;
    }
    // With items in the list, all four arrows step through them in reading order: right and down
    // go on, left and up go back.
    if (!items(*scroll).empty()) {
        return moveItem(*scroll, forward);
    }
    // An arrow along an axis that this view does not scroll is refused.
    if ((along && !scroll->horizontal) || (!along && !scroll->vertical)) {
        return false;
    }
    const float f = static_cast<float>(forward) * kLine;
    scroll->scrollBy(along ? glm::vec2(f, 0.0f) : glm::vec2(0.0f, f));
    return true;
}

bool KeyFocus::page(GameObject& o, Direction d) {
    auto* scroll = liveComponent<ScrollRect>(o);
    if (scroll == nullptr) {
        return false;
    }
    const int forward = d == Direction::Right || d == Direction::Down ? 1 : -1;
    if (auto* lines = liveComponent<LineChoice>(o); lines != nullptr && lines->choosable()) {
        if (lines->move) {
            // A missing perPage, or one that answers 0, still moves by one line.
            lines->move(forward * std::max(1, lines->perPage ? lines->perPage() : 1));
        }
        return true;
    }
    const std::vector<GameObject*> list = items(*scroll);
    if (list.empty()) {
        // A page falls short of 1 by kLine, the step of a single arrow press.
        const float f = static_cast<float>(forward) * (1.0f - kLine);
        scroll->scrollBy(scroll->vertical ? glm::vec2(0.0f, f) : glm::vec2(f, 0.0f));
        return true;
    }
    // As many items as the viewport shows side by side.
    int inView = 0;
    if (const RectTransform* view = scroll->viewport()) {
        for (GameObject* item : list) {
            const auto r = screenRectOf(*item);
            inView += r && view->screenRect().contains(r->center()) ? 1 : 0;
        }
    }
    // At least one, so that paging still moves when no item's centre is in view. With 4 in view, a
    // page down from index 2 aims at index 6.
    return moveItem(*scroll, forward * std::max(1, inView));
}

bool KeyFocus::moveItem(ScrollRect& scroll, int by) {
    const std::vector<GameObject*> list = items(scroll);
    if (list.empty()) {
        return false;
    }
    const auto at = std::find(list.begin(), list.end(), currentItem());
    // When the focused item is gone or no longer listed, counting starts at index 0, so a step of
    // +1 lands on index 1.
    const int from = at == list.end() ? 0 : static_cast<int>(at - list.begin());
    // Stops at the ends instead of wrapping as step does: with 5 items, 4 on from index 3 gives
    // index 4. The move still counts as done at an end, so the focus stays in the list.
    const int to = std::clamp(from + by, 0, static_cast<int>(list.size()) - 1);
    GameObject* item = list[static_cast<size_t>(to)];
    item_ = item->weak();
    // The new item may lie outside the viewport, so the view scrolls to it.
    if (const auto r = screenRectOf(*item)) {
        scroll.scrollToShow(*r);
    }
    return true;
}

} // namespace engine
